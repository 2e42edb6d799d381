// The commercial weather service, used because its host and key are set: the page signs its
// token with the configured Ed25519 key, and the service's words are shown.
import crypto from 'node:crypto'
import { assert, assertEqual } from '../harness.mjs'
import { fakeServices } from '../fixtures.mjs'

const { publicKey, privateKey } = crypto.generateKeyPairSync('ed25519')
const tokens = []
const fromB64url = (s) => Buffer.from(s.replace(/-/g, '+').replace(/_/g, '/'), 'base64')

// Answers only a token signed by the key, for the key id and project set.
function weatherNow(req, url) {
  const token = String(req.headers.authorization || '').replace(/^Bearer /, '')
  const [head, payload, sig] = token.split('.')
  const ok = sig && crypto.verify(null, Buffer.from(head + '.' + payload), publicKey, fromB64url(sig))
  const h = ok ? JSON.parse(fromB64url(head)) : {}
  const p = ok ? JSON.parse(fromB64url(payload)) : {}
  tokens.push({ ok, h, p, location: url.searchParams.get('location'), lang: url.searchParams.get('lang') })
  const valid = ok && h.alg === 'EdDSA' && h.kid === 'KID123' && p.sub === 'PROJ456' && p.exp - p.iat === 540
  return valid ? { code: '200', now: { temp: '18', icon: '305', text: '小雨' } } : { code: '401' }
}

const services = await fakeServices({
  '/json': { ip: '203.0.113.7', city: 'Hangzhou', loc: '30.29,120.16' },
  '/v7/weather/now': weatherNow,
  '/v1/forecast': { current: { temperature_2m: 30, weather_code: 0 } },
})
export const settings = {
  weatherIpHosts: services.base + '/json',
  geocodingHost: services.base,
  forecastHost: services.base,
  weatherApiHost: services.base,
  weatherApiKey: 'KID123',
  weatherProjectId: 'PROJ456',
  weatherPrivateKey: privateKey.export({ type: 'pkcs8', format: 'pem' }),
}

export default async function (t) {
  const { page } = t
  await t.login()
  await page.locator('.dashboard .weather .weather-desc', { hasText: '小雨' }).waitFor()
  assertEqual((await page.locator('.dashboard .weather-temp').innerText()).trim(), '18°C', 'the service temperature')
  assertEqual(tokens.length, 1, 'asked once')
  assert(tokens[0].ok, 'token signed by the configured key')
  assertEqual(tokens[0].location, '120.16,30.29', 'longitude before latitude')
  assertEqual(tokens[0].lang, 'zh', 'in Chinese')
  assert(!services.seen.includes('/v1/forecast'), 'the free service not needed')
}
