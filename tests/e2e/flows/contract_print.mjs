// The contract list prints through the shared preview: the layout's shown columns, the rows in
// scope with the amount total, and the printed columns kept under "contract-print-col-settings"
// across a reload.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract } from '../fixtures.mjs'
import { until, openPrint, closePrint, sheetHeaders } from '../report_steps.mjs'

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  await addContract(t, token, { htbh: 'HT-P1', htmc: '打印合同一', htje: '1000.50' })
  await addContract(t, token, { htbh: 'HT-P2', htmc: '打印合同二', htje: '2000' })

  await t.login()
  await t.openMenu('合同管理', '合同档案')
  const view = page.locator('.contract-page')
  await view.locator('.contract-table').getByText('HT-P2').waitFor()

  let dlg = await openPrint(t, view)
  await dlg.locator('.print-title', { hasText: '合同档案' }).waitFor()
  let headers = await sheetHeaders(dlg)
  assert(headers.includes('合同编号') && headers.includes('合同名称'), 'the shown columns: ' + headers)
  const sheet = await dlg.locator('.print-sheet').innerText()
  assert(sheet.includes('HT-P1') && sheet.includes('HT-P2'), 'the rows of the page')
  assert(sheet.includes('3,000.50'), 'the amount total: ' + sheet)

  // A column taken out of the print stays out after a reload.
  await dlg.getByRole('button', { name: /^打印列/ }).click()
  const list = page.locator('.print-columns:visible')
  await list.waitFor()
  await list.locator('.el-checkbox', { hasText: /^合同名称$/ }).click()
  await page.keyboard.press('Escape')
  await dlg.locator('.print-title').click()
  await until(async () => !(await sheetHeaders(dlg)).includes('合同名称'), 'the column leaves the sheet')
  await closePrint(t, dlg)
  const stored = await page.evaluate(() => localStorage.getItem('contract-print-col-settings'))
  assertEqual(JSON.parse(stored).htmc, false, 'kept under contract-print-col-settings')

  await page.reload()
  await t.login()
  await t.openMenu('合同管理', '合同档案')
  await view.locator('.contract-table').getByText('HT-P2').waitFor()
  dlg = await openPrint(t, view)
  headers = await sheetHeaders(dlg)
  assert(!headers.includes('合同名称') && headers.includes('合同编号'), 'columns kept: ' + headers)
  await t.shot('contract-print-preview')
  await closePrint(t, dlg)
}
