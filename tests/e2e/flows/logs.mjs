// The log pages: filtered and sorted on the server, exported as workbooks.
import fs from 'node:fs'
import path from 'node:path'
import { assert, assertEqual, ADMIN } from '../harness.mjs'

async function listRequest(page, action) {
  const [req] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/system/logininfor/list')),
    action(),
  ])
  return new URL(req.url()).searchParams
}

async function column(page, index) {
  return page.locator(`.el-table__body-wrapper tr.el-table__row td:nth-child(${index})`).allTextContents()
}

export default async function (t) {
  const { page } = t
  // Two refused logins under different names, then the real one.
  await t.gotoApp('/login')
  await page.locator('input[name=username]').fill('nobody')
  await page.locator('.password input').fill('whatever')
  await page.locator('.login-form .submit').click()
  await t.toast('用户不存在或被禁用')
  await page.locator('input[name=username]').fill(ADMIN.username)
  await page.locator('.password input').fill('wrong-password')
  await page.locator('.login-form .submit').click()
  await t.toast('密码错误')
  await page.locator('.password input').fill(ADMIN.password)
  await page.locator('.login-form .submit').click()
  await page.waitForURL((u) => u.pathname === '/index')

  // The login-log rows are written just after each reply: wait until all three are listed.
  const first = await listRequest(page, () => t.openMenu('系统管理', '登录日志'))
  assertEqual(first.get('orderByColumn'), 'loginTime', 'default sort column')
  assertEqual(first.get('isAsc'), 'descending', 'default sort order')
  for (let i = 0; i < 50 && (await page.locator('.el-table__row').count()) < 3; i++) {
    await listRequest(page, () => page.locator('.toolbar .el-button.is-circle').click())
  }
  assert((await page.locator('.el-table__row').count()) >= 3, 'three login-log rows')

  // Filter: failures only.
  await page.locator('.query-form .el-select').click()
  await page.locator('.el-select-dropdown__item', { hasText: '失败' }).click()
  const filtered = await listRequest(page, () => page.locator('.query-form').getByRole('button', { name: '搜索' }).click())
  assertEqual(filtered.get('status'), '1', 'status filter sent')
  await page.locator('.el-table__row').nth(1).waitFor()
  const statuses = await column(page, 4)
  assertEqual(statuses.length, 2, 'two failed logins')
  assert(statuses.every((s) => s.trim() === '失败'), 'only failures listed')
  const messages = (await column(page, 5)).join('|')
  assert(messages.includes('密码错误') && messages.includes('用户不存在或被禁用'), 'the refusals are the server messages')

  // Sort by user name, both ways.
  const header = page.locator('.el-table__header th', { hasText: '用户名称' })
  let sorted = await listRequest(page, () => header.click())
  assertEqual(sorted.get('orderByColumn'), 'userName', 'sort column sent')
  await page.waitForFunction(() => document.querySelectorAll('.el-table__row').length === 2)
  const order1 = (await column(page, 3)).map((s) => s.trim())
  sorted = await listRequest(page, () => header.click())
  await page.waitForFunction((name) => document.querySelector('.el-table__row td:nth-child(3)')?.textContent.trim() === name, order1[order1.length - 1])
  const order2 = (await column(page, 3)).map((s) => s.trim())
  assertEqual(order1.slice().reverse().join(','), order2.join(','), 'second click reverses the order')
  assertEqual([...order1].sort().join(','), (sorted.get('isAsc') === 'ascending' ? order2 : order1).join(','), 'ascending order is by name')

  // Export everything that matches: a real workbook with the failures only.
  await page.locator('.toolbar .el-dropdown', { hasText: '导出' }).click()
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('.el-dropdown-menu__item', { hasText: '导出全部' }).click(),
  ])
  const file = path.join(t.tempDir, download.suggestedFilename())
  await download.saveAs(file)
  assert(/^login_\d+\.xlsx$/.test(download.suggestedFilename()), 'server file name ' + download.suggestedFilename())
  assertEqual(fs.readFileSync(file).subarray(0, 2).toString(), 'PK', 'an xlsx file')
  const rows = t.readWorkbook(file)
  assertEqual(rows[0].slice(0, 5).join(','), '访问编号,操作用户,状态,描述,访问时间', 'header row')
  assertEqual(rows.length, 3, 'header and the two failures')
  assert(rows.slice(1).every((r) => r[2] === '失败'), 'exported rows are the filtered ones')
  await t.toast('文件下载已启动，请稍后在文件保存记录中查看')

  // A day range goes out as whole days; the reset clears it and the filters and sorts by time again.
  await page.locator('.query-form input[placeholder="开始日期"]').fill('2020-01-01')
  const endDay = page.locator('.query-form input[placeholder="结束日期"]')
  await endDay.fill('2020-01-31')
  await endDay.press('Enter')
  const ranged = await listRequest(page, () => page.locator('.query-form').getByRole('button', { name: '搜索' }).click())
  assertEqual(ranged.get('loginTimeBegin'), '2020-01-01 00:00:00', 'range start sent as the first moment of its day')
  assertEqual(ranged.get('loginTimeEnd'), '2020-01-31 23:59:59', 'range end sent as the last moment of its day')
  await page.locator('.el-table__empty-text').waitFor()
  const reset = await listRequest(page, () => page.locator('.query-form').getByRole('button', { name: '重置' }).click())
  assert(!reset.has('loginTimeBegin') && !reset.get('status'), 'reset clears the range and the status')
  assertEqual(reset.get('orderByColumn'), 'loginTime', 'reset sorts by time again')
  await page.waitForFunction(() => document.querySelectorAll('.el-table__row').length >= 3)

  // Delete one chosen row, then clean by each kind of choice: clearing everything leaves no row.
  const before = await page.locator('.el-table__row').count()
  await page.locator('.el-table__row').first().locator('.el-checkbox').click()
  const number = (await page.locator('.el-table__row').first().locator('td').nth(1).innerText()).trim()
  await page.locator('.toolbar').getByRole('button', { name: '删除' }).click()
  await page.locator('.el-message-box').getByText(`确定删除登录日志“${number}”吗？删除后不能恢复。`).waitFor()
  await page.locator('.el-message-box').getByRole('button', { name: '确定' }).click()
  await t.toast('删除成功')
  await page.waitForFunction((n) => document.querySelectorAll('.el-table__row').length === n, before - 1)
  for (const [choice, text] of [
    ['保留最近 3 天', '确定只保留最近 3 天的登录日志，删除更早的记录吗？'],
    ['清空全部', '确定要清空全部登录日志吗？清空后不能恢复。'],
  ]) {
    await page.locator('.toolbar .el-dropdown', { hasText: '清理历史' }).click()
    await page.locator('.el-dropdown-menu__item:visible', { hasText: choice }).click()
    await page.locator('.el-message-box').getByText(text).waitFor()
    await page.locator('.el-message-box').getByRole('button', { name: '确定' }).click()
    await t.toast('清理成功')
  }
  await page.locator('.el-table__empty-text').waitFor()

  // The operation log page lists with its own filters and exports the current page.
  const [opReq] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/system/operlog/list')),
    t.openMenu('系统管理', '操作日志'),
  ])
  assertEqual(new URL(opReq.url()).searchParams.get('orderByColumn'), 'operTime', 'operation log sorts by time')
  await page.locator('.query-form input[placeholder="请输入操作人员"]').fill('admin')
  const [opFiltered] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/system/operlog/list')),
    page.locator('.query-form').getByRole('button', { name: '搜索' }).click(),
  ])
  assertEqual(new URL(opFiltered.url()).searchParams.get('operName'), 'admin', 'operator filter sent')
  await page.locator('.toolbar .el-dropdown', { hasText: '导出' }).click()
  const [opDownload] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('.el-dropdown-menu__item', { hasText: '导出当前页' }).click(),
  ])
  assert(/^oper_\d+\.xlsx$/.test(opDownload.suggestedFilename()), 'operation log file name')
}
