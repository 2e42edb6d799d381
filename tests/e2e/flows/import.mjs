// A workbook whose cells hold markup: the import result carries the cell values and shows them
// as text, with only the server's line breaks turned into breaks. A contract import that
// answers with row errors has added the other rows: the list and its totals show them at once.
import path from 'node:path'
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract } from '../fixtures.mjs'
import { contractRow, openContracts } from './contracts.mjs'

const contractHeaders = ['合同编号', '合同名称', '收付类型', '合同金额', '合同状态', '合同甲方', '合同乙方', '录入日期', '录入人']
const contractLine = (htbh, htje) => [htbh, '导入合同' + htbh, '收款', htje, '执行中', '甲方', '乙方', '2026-03-01', 'admin']

async function importContracts(t, file) {
  const { page } = t
  await page.locator('.contract-page .toolbar').getByRole('button', { name: '导入' }).click()
  const dlg = t.dialog('合同资料导入')
  await dlg.waitFor()
  await dlg.locator('input[type=file]').setInputFiles(file)
  await dlg.getByRole('button', { name: '确 定' }).click()
  const box = page.locator('.el-dialog', { hasText: '导入结果' })
  const result = box.locator('.import-result')
  await result.waitFor()
  const text = await result.innerText()
  await box.getByRole('button', { name: '确 定' }).click()
  await box.waitFor({ state: 'hidden' })
  return text
}

async function contractImports(t) {
  const { page } = t
  await openContracts(t)
  const stats = page.locator('.contract-page .stats')
  await stats.getByText('合同 1 份').waitFor()

  // Row 3 is refused; row 2 is stored all the same, and the list shows it without 刷新.
  const mixed = t.makeWorkbook(path.join(t.tempDir, 'contracts-mixed.xlsx'), [
    contractHeaders, contractLine('HT-IM-1', '1000000.5'), contractLine('HT-IM-2', '一百'),
  ])
  const text = await importContracts(t, mixed)
  assert(text.startsWith('导入失败，共 1 条数据错误：') && text.includes('第 3 行的合同金额必须为数字！'), 'the row error: ' + text)
  await contractRow(page, 'HT-IM-1').waitFor()
  await stats.getByText('合同 2 份').waitFor()
  await stats.getByText('金额合计 1,000,100.50').waitFor()
  assertEqual(await contractRow(page, 'HT-IM-2').count(), 0, 'the refused row is not listed')
  for (const [w, h] of [[1400, 900], [1280, 720]]) {
    await page.setViewportSize({ width: w, height: h })
    await t.shot(`contract-list-after-partial-import-${w}x${h}`)
  }

  // A clean file: its rows are listed and counted too.
  const clean = t.makeWorkbook(path.join(t.tempDir, 'contracts-clean.xlsx'), [contractHeaders, contractLine('HT-IM-3', '0.5')])
  assertEqual(await importContracts(t, clean), '导入成功，共 1 条数据', 'the clean import')
  await contractRow(page, 'HT-IM-3').waitFor()
  await stats.getByText('金额合计 1,000,101.00').waitFor()
}

export default async function (t) {
  const { page } = t
  // One login at a time: the contract already there is made before the page logs in.
  await addContract(t, await apiLogin(t), { htbh: 'HT-IM-0', htmc: '已有合同', htje: '100' })
  await t.login()
  await t.openMenu('系统管理', '用户管理')
  await page.waitForURL((u) => u.pathname === '/system/user')

  // 30 characters: a user name may not be longer.
  const crafted = '<img src onerror=__injected=1>'
  const file = t.makeWorkbook(path.join(t.tempDir, 'users.xlsx'), [
    ['用户账号', '用户昵称', '性别'],
    [crafted, '甲', '男'],
    [crafted, '乙', '女'],
  ])

  await page.locator('.toolbar').getByRole('button', { name: '导入' }).click()
  const dlg = t.dialog('用户导入')
  await dlg.waitFor()
  // A file of another kind is refused before anything is sent.
  await dlg.locator('input[type=file]').setInputFiles({ name: 'users.xls', mimeType: 'application/vnd.ms-excel', buffer: Buffer.from('x') })
  await t.toast('请选择后缀为 “xlsx”的文件。')
  await dlg.locator('input[type=file]').setInputFiles(file)
  const [res] = await Promise.all([
    page.waitForResponse((r) => r.url().endsWith('/api/system/user/importData')),
    dlg.getByRole('button', { name: '确 定' }).click(),
  ])
  assert(res.request().headers().authorization?.startsWith('Bearer '), 'the import carries the login token')
  const result = page.locator('.el-dialog', { hasText: '导入结果' }).locator('.import-result')
  await result.waitFor()
  const text = await result.innerText()
  assert(text.includes('第 3 行的用户账号 ' + crafted + ' 与第 2 行重复！'), 'cell value shown as typed: ' + text)
  assertEqual(await result.locator('img').count(), 0, 'no markup rendered')
  assertEqual(await result.locator('br').count(), 1, 'the one server break became a break')
  assert(await result.evaluate((el) => el.classList.contains('failed')), 'a refusal is shown in red')
  assertEqual(await page.evaluate(() => window.__injected), undefined, 'no script ran')
  await page.locator('.el-dialog', { hasText: '导入结果' }).getByRole('button', { name: '确 定' }).click()

  // A clean workbook imports, and the new users are listed.
  const good = t.makeWorkbook(path.join(t.tempDir, 'good.xlsx'), [
    ['用户账号', '用户昵称'],
    ['zhaoliu', '赵六'],
    ['sunqi', '孙七'],
  ])
  await page.locator('.toolbar').getByRole('button', { name: '导入' }).click()
  await dlg.waitFor()
  await dlg.locator('input[type=file]').setInputFiles(good)
  await dlg.getByRole('button', { name: '确 定' }).click()
  const ok = page.locator('.el-dialog', { hasText: '导入结果' }).locator('.import-result')
  await ok.getByText('导入成功，共 2 条数据').waitFor()
  assertEqual(await ok.evaluate((el) => el.classList.contains('failed')), false, 'success not in red')
  await page.locator('.el-dialog', { hasText: '导入结果' }).getByRole('button', { name: '确 定' }).click()
  await page.locator('.el-table__row', { hasText: 'zhaoliu' }).waitFor()
  await page.locator('.el-table__row', { hasText: 'sunqi' }).waitFor()

  await contractImports(t)
}
