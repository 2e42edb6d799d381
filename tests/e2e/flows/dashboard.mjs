// The dashboard drawn from contracts made beforehand: its cards, urgent list, risk gauge, two
// pies, the bar chart and the recent operations; the weather from local stand-ins of the
// address and forecast services.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, addReferences, dayFromToday, fakeServices } from '../fixtures.mjs'

const services = await fakeServices({
  '/json': { ip: '203.0.113.7', city: 'Hangzhou', loc: '30.29,120.16' },
  '/v1/forecast': { current: { temperature_2m: 21.6, weather_code: 61 } },
})
export const settings = {
  weatherIpHosts: services.base + '/json,' + services.base + '/ip',
  geocodingHost: services.base,
  forecastHost: services.base,
}

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  // The charts group by the reference lists.
  await addReferences(t, token, [
    ...['采购合同', '销售合同'].map((n) => ['/baseset/contractCategory', { categoryName: n, pid: 0 }]),
    ...['采购部', '销售部'].map((n) => ['/baseset/liableDepartment/addLiableDepartment', { departName: n, pid: 0 }]),
    ...['执行中', '已完成'].map((n) => ['/baseset/status/addStatus', { status: n }]),
  ])
  const contracts = [
    { htbh: 'HT-001', htmc: '钢材采购', htfl: '采购合同', htzt: '执行中', zrbm: '采购部', htje: '50000', start_date: dayFromToday(-20), end_date: dayFromToday(10) },
    { htbh: 'HT-002', htmc: '设备销售', htfl: '销售合同', htzt: '执行中', zrbm: '销售部', htje: '120000', start_date: dayFromToday(5), end_date: dayFromToday(200) },
    { htbh: 'HT-003', htmc: '办公用品', htfl: '采购合同', htzt: '已完成', zrbm: '采购部', htje: '8000.50', start_date: dayFromToday(-90), end_date: dayFromToday(-60) },
  ]
  for (const c of contracts) await addContract(t, token, c)

  await t.login()
  const dash = page.locator('.dashboard')
  const card = (key) => dash.locator('.stat-' + key + ' .stat-value')
  await page.waitForFunction(() => document.querySelector('.stat-total .stat-value')?.textContent.trim() === '3')
  assertEqual((await card('amount').innerText()).trim(), '17.80 万', 'the total in units of 10,000')
  assertEqual((await card('ending').innerText()).trim(), '1', 'ending within 30 days')
  assertEqual((await card('starting').innerText()).trim(), '1', 'starting within 30 days')
  assertEqual((await card('disputes').innerText()).trim(), '0', 'no breaches or claims')

  // The contract ending in ten days is urgent.
  const urgent = dash.locator('.urgent .el-table__row', { hasText: 'HT-001' })
  await urgent.waitFor()
  assert((await urgent.innerText()).includes('钢材采购'), 'urgent row names the contract')

  // The charts are drawn (as SVG, so their words can be read).
  const drawn = (cls, word) => dash.locator(cls + ' svg text', { hasText: word }).first().waitFor()
  await drawn('.gauge', '风险')
  for (const word of ['采购合同', '销售合同']) await drawn('.pie-htfl', word)
  for (const word of ['执行中', '已完成']) await drawn('.pie-htzt', word)
  for (const word of ['采购部', '销售部']) await drawn('.bar-zrbm', word)

  // The last five operations, newest first: the operator, a blank and the title.
  const ops = dash.locator('.recent .oper-list li')
  await page.waitForFunction(() => document.querySelectorAll('.recent .oper-list li').length === 5)
  const newest = await ops.first().locator('.oper-text').innerText()
  assert(newest.startsWith('admin 新增合同资料') && newest.includes('HT-003'), 'newest operation: ' + newest)

  // The weather from the local forecast stand-in, then cached for the next visit.
  await dash.locator('.weather .weather-desc', { hasText: '小雨' }).waitFor()
  assertEqual((await dash.locator('.weather-temp').innerText()).trim(), '22°C', 'rounded temperature')
  assert(services.seen.includes('/v1/forecast'), 'the free forecast served')
  const cache = await page.evaluate(() => JSON.parse(localStorage.getItem('dashboard_weather_cache_v1')))
  assertEqual(cache.desc, '小雨', 'weather cached')
  await t.shot('dashboard')
  const asked = services.seen.length
  await t.openMenu('合同管理', '往来单位')
  await page.waitForURL((u) => u.pathname === '/files/partnerManagement')
  await page.locator('.tags-view .tag', { hasText: '首页' }).click()
  await page.waitForURL((u) => u.pathname === '/index')
  await dash.locator('.weather .weather-desc', { hasText: '小雨' }).waitFor()
  assertEqual(services.seen.length, asked, 'a valid cache asks no service')

  // More urgent items than the table shows: the first 100, most overdue first, and a line
  // telling how many there are.
  assertEqual(await dash.locator('.urgent-more').count(), 0, 'every urgent item shown, no line')
  const again = await apiLogin(t)  // the newest login holds the session: the page logs in anew below
  for (let i = 0; i < 99; i++)
    await addContract(t, again, { htbh: 'HT-X' + String(i).padStart(3, '0'), htmc: '逾期合同' + i, htje: '100', end_date: dayFromToday(-100 - i) })
  await t.login()
  await dash.locator('.urgent-more', { hasText: '共 101 项紧急事项，显示前 100 项' }).waitFor()
  const rows = dash.locator('.urgent .el-table__row')
  assertEqual(await rows.count(), 100, 'the table holds the first 100')
  assert((await rows.first().innerText()).includes('HT-X098'), 'the most overdue leads')
  assertEqual(await rows.filter({ hasText: 'HT-001' }).count(), 0, 'the one expiring in ten days comes 101st')
  await t.shot('dashboard-first-100')
}
