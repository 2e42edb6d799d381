import request from '@/utils/request'

// The dashboard's weather. Every outside host comes from the settings read; any failure
// ends in null (the no-weather state), never in an error.
const CACHE_KEY = 'dashboard_weather_cache_v1'
const CACHE_MS = 300000

const QWEATHER_WORDS = {
  100: '晴', 101: '多云', 102: '少云', 103: '晴间多云', 104: '阴', 150: '晴', 151: '多云', 153: '晴间多云',
  300: '阵雨', 301: '强阵雨', 302: '雷阵雨', 303: '强雷阵雨', 304: '雷阵雨伴有冰雹', 305: '小雨', 306: '中雨',
  307: '大雨', 308: '极端降雨', 309: '毛毛雨', 310: '暴雨', 311: '大暴雨', 312: '特大暴雨', 313: '冻雨', 314: '小到中雨',
  315: '中到大雨', 316: '大到暴雨', 350: '阵雨', 351: '强阵雨', 399: '雨', 400: '小雪', 401: '中雪', 402: '大雪',
  403: '暴雪', 404: '雨夹雪', 405: '雨雪天气', 406: '阵雨夹雪', 407: '阵雪', 499: '雪', 500: '薄雾', 501: '雾',
  502: '霾', 503: '扬沙', 504: '浮尘', 507: '沙尘暴', 508: '强沙尘暴', 900: '热', 901: '冷', 999: '未知',
}
const WMO_WORDS = {
  0: '晴', 1: '大部晴朗', 2: '多云', 3: '阴', 45: '雾', 48: '雾凇', 51: '小毛毛雨', 53: '毛毛雨', 55: '大毛毛雨',
  56: '冻毛毛雨', 57: '强冻毛毛雨', 61: '小雨', 63: '中雨', 65: '大雨', 66: '冻雨', 67: '强冻雨', 71: '小雪', 73: '中雪',
  75: '大雪', 77: '雪粒', 80: '阵雨', 81: '强阵雨', 82: '暴雨', 85: '阵雪', 86: '强阵雪', 95: '雷暴', 96: '雷暴伴小冰雹',
  99: '雷暴伴大冰雹',
}
// An icon family per WMO code range, for the page to pick its picture.
function wmoIcon(code) {
  if (code <= 1) return 'sunny'
  if (code <= 3) return 'cloudy'
  if (code <= 48) return 'fog'
  if (code <= 67 || (code >= 80 && code <= 82)) return 'rain'
  if (code <= 86) return 'snow'
  return 'storm'
}

export function cachedWeather(now = Date.now()) {
  try {
    const c = JSON.parse(localStorage.getItem(CACHE_KEY) || 'null')
    return c && now - c.ts < CACHE_MS && now >= c.ts ? c : null
  } catch {
    return null
  }
}

async function getJson(url, ms, headers) {
  const ctl = new AbortController()
  const timer = setTimeout(() => ctl.abort(), ms)
  try {
    const res = await fetch(url, { signal: ctl.signal, headers })
    if (!res.ok) throw new Error('HTTP ' + res.status)
    const text = await res.text()
    try {
      return JSON.parse(text)
    } catch {
      return { ip: text.trim() }
    }
  } finally {
    clearTimeout(timer)
  }
}

const privateAddress = (ip) => !ip || ip.startsWith('127.') || ip.startsWith('192.168.') || ip.startsWith('10.')

// (a) The first service, in their order, that answers a public address within 5 s.
async function publicAddress(hosts) {
  const answers = hosts.map((h) => getJson(h, 5000).catch(() => null))
  for (const a of answers) {
    const got = await a
    const ip = got && typeof got.ip === 'string' ? got.ip : ''
    if (!privateAddress(ip)) return got
  }
  return null
}

function parseLoc(loc) {
  const [lat, lon] = String(loc || '').split(',').map(Number)
  return Number.isFinite(lat) && Number.isFinite(lon) && loc ? { lat, lon } : null
}

const cityWords = /省|市|自治区|特别行政区|壮族|回族|维吾尔/g

async function coordinates(cfg) {
  const found = await publicAddress(cfg.ipHosts || [])
  const ip = found?.ip || ''
  // (b) the JSON service knows the place of the address
  let place = found && (found.loc || found.city) ? found : null
  if (!place && cfg.ipHosts?.length) place = await getJson(cfg.ipHosts[0], 5000).catch(() => null)
  const loc = parseLoc(place?.loc)
  if (loc) return loc
  // (c) the city by the system's own address lookup, then its coordinates
  let city = place?.city || ''
  if ((!city || city === '内网地址' || city === '未知地址') && ip && ip !== '127.0.0.1' && !ip.startsWith('192.168.')) {
    const res = await request({ url: '/common/getLocationInfo', method: 'get', params: { ip }, silent: true })
    city = res.data?.city || res.data?.pro || res.data?.addr || ''
  }
  city = city.replace(cityWords, '')
  if (!city) return null
  const q = new URLSearchParams({ name: city, count: '1', language: 'zh', format: 'json' })
  const geo = await getJson(cfg.geocodingHost + '/v1/search?' + q, 8000)
  const hit = geo?.results?.[0]
  return hit ? { lat: Number(hit.latitude), lon: Number(hit.longitude) } : null
}

const b64url = (bytes) => btoa(String.fromCharCode(...new Uint8Array(bytes))).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '')
const b64urlText = (text) => b64url(new TextEncoder().encode(text))

// The commercial service's token: a JSON web token signed with the configured Ed25519 key.
export async function signToken({ apiKey, projectId, privateKey }, nowSec = Math.floor(Date.now() / 1000)) {
  const body = privateKey.replace(/-----[^-]+-----/g, '').replace(/\s+/g, '')
  const der = Uint8Array.from(atob(body), (ch) => ch.charCodeAt(0))
  const key = await crypto.subtle.importKey('pkcs8', der, { name: 'Ed25519' }, false, ['sign'])
  const head = b64urlText(JSON.stringify({ alg: 'EdDSA', kid: apiKey }))
  const payload = b64urlText(JSON.stringify({ sub: projectId, iat: nowSec, exp: nowSec + 540 }))
  const sig = await crypto.subtle.sign({ name: 'Ed25519' }, key, new TextEncoder().encode(head + '.' + payload))
  return head + '.' + payload + '.' + b64url(sig)
}

// (d) the commercial service when it is configured, (e) else or on its failure the free one.
async function current(cfg, { lat, lon }) {
  if (cfg.commercial) {
    try {
      const c = cfg.commercial
      const token = await signToken(c)
      const q = new URLSearchParams({ location: lon.toFixed(2) + ',' + lat.toFixed(2), lang: 'zh' })
      const res = await getJson(c.apiHost + '/v7/weather/now?' + q, 8000, { Authorization: 'Bearer ' + token })
      if (res?.code === '200' && res.now) {
        const code = Number(res.now.icon)
        return { temp: Number(res.now.temp), desc: QWEATHER_WORDS[code] || res.now.text || '未知', iconName: String(res.now.icon) }
      }
    } catch {
      // the free service follows
    }
  }
  const q = new URLSearchParams({ latitude: String(lat), longitude: String(lon), current: 'temperature_2m,weather_code', timezone: 'auto' })
  const res = await getJson(cfg.forecastHost + '/v1/forecast?' + q, 8000)
  const code = Number(res?.current?.weather_code)
  const temp = Number(res?.current?.temperature_2m)
  if (!Number.isFinite(temp) || !Number.isFinite(code)) return null
  return { temp, desc: WMO_WORDS[code] || '未知', iconName: wmoIcon(code) }
}

// The weather to show, or null.
export async function loadWeather() {
  const cached = cachedWeather()
  if (cached) return cached
  try {
    const res = await request({ url: '/common/weatherSettings', method: 'get', silent: true })
    const cfg = res.data || {}
    const where = await coordinates(cfg)
    if (!where) return null
    const now = await current(cfg, where)
    if (!now) return null
    const shown = { ...now, ts: Date.now() }
    localStorage.setItem(CACHE_KEY, JSON.stringify(shown))
    return shown
  } catch {
    return null
  }
}
