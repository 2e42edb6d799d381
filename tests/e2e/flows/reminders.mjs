// The start-up contract reminders of the home page: counted over the reminder days (the two
// ending contracts also fall due for payment), shown once per login, leading to the reminder
// page. With no weather service reachable the dashboard shows its no-weather state.
import { assertEqual } from '../harness.mjs'
import { apiLogin, addContract, dayFromToday, saveSettings } from '../fixtures.mjs'

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  await saveSettings(t, token, { httxAlert: true, httxDays: 10 })
  await addContract(t, token, { htbh: 'HT-S1', htmc: '即将开始', start_date: dayFromToday(3), end_date: dayFromToday(100) })
  await addContract(t, token, { htbh: 'HT-E1', htmc: '即将结束一', start_date: dayFromToday(-30), end_date: dayFromToday(5) })
  await addContract(t, token, { htbh: 'HT-E2', htmc: '即将结束二', start_date: dayFromToday(-30), end_date: dayFromToday(9) })
  await addContract(t, token, { htbh: 'HT-L', htmc: '远期', start_date: dayFromToday(40), end_date: dayFromToday(400) })

  const remindCalls = []
  page.on('request', (r) => {
    if (r.url().includes('/api/chart/contractRemind/list')) remindCalls.push(new URL(r.url()).searchParams)
  })
  await t.login()
  const text = '未来 10 天内：即将开始的合同 1 条，即将结束的合同 2 条，收付款到期的合同 2 条，请及时处理！'
  const box = t.messageBox(text)
  await box.waitFor()
  assertEqual(remindCalls.map((q) => q.get('remindType')).sort().join(','), 'ending,expiring,starting', 'three counts asked')
  assertEqual(remindCalls.every((q) => q.get('remindDays') === '10' && q.get('pageSize') === '1'), true, 'over the reminder days')
  // Nothing reachable: the weather gives up quietly, the dashboard stands.
  await page.locator('.dashboard .weather', { hasText: '暂无天气信息' }).waitFor({ timeout: 20000 })

  await t.confirmBox(text, '前去处理')
  await page.waitForURL((u) => u.pathname.toLowerCase().includes('contractremind'))

  // Once per login: back on the home page no box comes again.
  await page.locator('.tags-view .tag', { hasText: '首页' }).click()
  await page.waitForURL((u) => u.pathname === '/index')
  await page.locator('.dashboard .stat-total').waitFor()
  assertEqual(await box.count(), 0, 'not shown twice in one login')
  // the reminder page lists its own rows; the home page's counts ask for one row each
  assertEqual(remindCalls.filter((q) => q.get('pageSize') === '1').length, 3, 'not counted again')
}
