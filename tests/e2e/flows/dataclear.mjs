// The clear page: chosen kinds of data emptied after a confirmation that names them, then the
// records of a date range.
import { assert, assertEqual } from '../harness.mjs'
import { apiOk, watchToken } from './backup_restore.mjs'

const total = async (t, token, list) => Number((await apiOk(t, token, list + (list.includes('?') ? '&' : '?') + 'pageNum=1&pageSize=50')).total)
const contractNumbers = async (t, token) =>
  (await apiOk(t, token, '/files/contract/list?pageNum=1&pageSize=50')).rows.map((c) => c.htbh).sort()
const paymentNumbers = async (t, token) =>
  (await apiOk(t, token, '/files/paymentHistory/list?pageNum=1&pageSize=50')).rows.map((p) => p.sfbh).sort()

async function addContract(t, token, htbh, htqdrq) {
  await apiOk(t, token, '/files/contract/addContract', { method: 'POST', body: { htbh, htmc: '合同' + htbh, sfklx: '收款', htje: '1000.00', htqdrq } })
}

async function addPayment(t, token, htbh, sfbh, sfrq) {
  await apiOk(t, token, '/files/paymentHistory/addPaymentHistory', { method: 'POST', body: { htbh, sfbh, jsfs: '转账', sfrq, sjje: '10.00' } })
}

function box(page, label) {
  return page.locator('.el-checkbox', { hasText: new RegExp('^' + label + '$') })
}

export default async function (t) {
  const { page } = t
  const seen = watchToken(page)
  await t.login()
  const token = () => seen.token
  await apiOk(t, token(), '/system/user', { method: 'POST', body: { userName: 'clerk', nickName: '文员', password: 'secret12' } })
  await addContract(t, token(), 'HT-A', '2024-02-10')
  await addPayment(t, token(), 'HT-A', 'SF-A1', '2024-02-11')
  const operations = await total(t, token(), '/system/operlog/list')

  await t.openMenu('数据维护', '数据清理')
  // The users changed: the session is read afresh and the page mounted again.
  await page.locator('.clear-page .operation-progress').waitFor({ state: 'detached' })
  await page.waitForURL((u) => u.pathname === '/database/dataclear')
  const byKind = page.locator('.page-card').first()

  // The contracts take their records with them: those boxes are ticked and fixed.
  await box(byKind, '合同资料').click()
  for (const record of ['收付款记录', '执行情况', '变更情况', '违约情况', '索赔情况']) {
    assert(await box(byKind, record).evaluate((el) => el.classList.contains('is-checked') && el.classList.contains('is-disabled')), record + ' goes with the contracts')
  }
  await box(byKind, '用户').click()
  await box(byKind, '登录日志').click()
  await t.closeToasts()
  await t.shot('database-clear')
  await byKind.getByRole('button', { name: '清除所选数据' }).click()
  const confirm = t.messageBox('清除确认')
  await confirm.waitFor()
  const asked = await confirm.textContent()
  assert(asked.includes('合同：合同资料（连同全部收付款、执行、变更、违约、索赔记录和合同附件）、收付款记录、执行情况、变更情况、违约情况、索赔情况'), 'the contracts and their records named: ' + asked)
  assert(asked.includes('用户与日志：用户（保留管理员 admin，删除其他用户的头像）、登录日志'), 'users and login log named')
  assert(!asked.includes('基础资料：'), 'nothing else named')
  await Promise.all([page.waitForResponse((r) => r.url().includes('/api/getInfo')), confirm.getByRole('button', { name: '确定清除' }).click()])
  await t.toast('数据清除成功')
  assertEqual(JSON.stringify(await contractNumbers(t, token())), '[]', 'contracts cleared')
  assertEqual(await total(t, token(), '/files/paymentHistory/list'), 0, 'their payments cleared')
  const users = (await apiOk(t, token(), '/system/user/list?pageNum=1&pageSize=50')).rows.map((u) => u.userName)
  assertEqual(JSON.stringify(users), JSON.stringify(['admin']), 'only the administrator is left')
  assert(operations > 0 && (await total(t, token(), '/system/operlog/list')) >= operations, 'what was not chosen is kept')
  // The users changed: the session is read afresh and the page mounted again.
  await page.locator('.clear-page .operation-progress').waitFor({ state: 'detached' })
  await page.waitForURL((u) => u.pathname === '/database/dataclear')

  // By date: March 2024, both ends included; each record by its own date.
  await addContract(t, token(), 'HT-1', '2024-03-01')
  await addContract(t, token(), 'HT-2', '2024-03-31')
  await addContract(t, token(), 'HT-3', '2024-04-01')
  await addPayment(t, token(), 'HT-3', 'SF-1', '2024-03-31')
  await addPayment(t, token(), 'HT-3', 'SF-2', '2024-04-01')
  await addPayment(t, token(), 'HT-1', 'SF-3', '2024-04-02')
  const byDate = page.locator('.page-card').nth(1)
  await box(byDate, '合同资料').click()
  await box(byDate, '收付款记录').click()
  await byDate.locator('.start-date input').fill('2024-03-01')
  await byDate.locator('.start-date input').press('Enter')
  await byDate.getByRole('button', { name: '按时间段清除' }).click()
  await t.toast('请选择完整的时间范围')
  await byDate.locator('.end-date input').fill('2024-03-31')
  await byDate.locator('.end-date input').press('Enter')
  await byDate.getByRole('button', { name: '按时间段清除' }).click()
  const dated = t.messageBox('清除确认')
  await dated.waitFor()
  const datedText = await dated.textContent()
  assert(datedText.includes('将永久删除 2024-03-01 至 2024-03-31（含这两天）的以下数据：'), 'the range named')
  assert(datedText.includes('合同资料（按签订日期，连同合同附件）、收付款记录（按收付款日期）'), 'the kinds named: ' + datedText)
  await dated.getByRole('button', { name: '确定清除' }).click()
  await t.toast('按时间段数据清除成功')
  assertEqual(JSON.stringify(await contractNumbers(t, token())), JSON.stringify(['HT-3']), 'contracts signed in March removed')
  assertEqual(JSON.stringify(await paymentNumbers(t, token())), JSON.stringify(['SF-2', 'SF-3']), 'payments of March removed, the day of the end included')
}
