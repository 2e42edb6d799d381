// Offline, the outside services may take the whole of their time-outs without an answer: the
// dashboard stops saying the weather is loading after a few seconds and says there is none.
import http from 'node:http'

// Takes every request and never answers it.
const silent = http.createServer(() => {})
await new Promise((r) => silent.listen(0, '127.0.0.1', r))
silent.unref()
const base = 'http://127.0.0.1:' + silent.address().port

export const settings = {
  weatherIpHosts: base + '/json,' + base + '/ip',
  geocodingHost: base,
  forecastHost: base,
}

export default async function (t) {
  const { page } = t
  await t.login()
  const weather = page.locator('.dashboard .weather')
  await weather.waitFor()
  // Each outside service alone may take 5 to 8 s; the page waits less than that in all.
  await weather.locator('.muted', { hasText: '暂无天气信息' }).waitFor({ timeout: 7000 })
}
