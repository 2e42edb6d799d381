// 打印 on the contract list starts from the key columns, so that a sheet of A4 stays readable:
// numbers and dates each on one line, the table within the sheet. The other columns are added
// with 打印列, and 恢复默认 goes back to the key ones.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract } from '../fixtures.mjs'
import { until, openPrint, closePrint, sheetHeaders } from '../report_steps.mjs'
import { openContracts, contractRow } from './contracts.mjs'

// The key columns in the layout's order.
const KEY_COLUMNS = ['序号', '合同编号', '合同名称', '合同分类', '收付类型', '合同金额', '签订日期', '合同状态', '合同甲方', '合同乙方']
const HTBH = 'HT-20261227-000123'

// The number of lines the text of a cell takes.
function linesOf(cell) {
  return cell.evaluate((td) => {
    const range = document.createRange()
    range.selectNodeContents(td)
    return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size
  })
}

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  await addContract(t, token, {
    htbh: HTBH, htmc: '滨江新区综合管廊二期土建施工及配套设备采购安装合同', htfl: '工程合同', htje: '12345678.9', htqdrq: '2026-12-27',
    htzt: '执行中', htjf: '滨江新区建设投资有限公司', htyf: '华东市政工程集团有限公司', htbd: '综合管廊', remarks: '分三期付款',
  })

  await t.login()
  await openContracts(t)
  await contractRow(page, HTBH).waitFor()
  const view = page.locator('.contract-page')
  const dlg = await openPrint(t, view)
  assertEqual((await sheetHeaders(dlg)).join(','), KEY_COLUMNS.join(','), 'the key columns by default')
  await dlg.getByRole('button', { name: '打印列（9/31）' }).waitFor()

  // Portrait A4, the narrowest sheet offered for it.
  await dlg.locator('.el-radio-button', { hasText: '纵向' }).click()
  const row = dlg.locator('.print-sheet tbody tr', { hasText: HTBH })
  for (const text of [HTBH, '2026-12-27', '12,345,678.90']) {
    const cell = row.locator('td', { hasText: text })
    assertEqual(await cell.innerText(), text, 'the whole ' + text)
    assertEqual(await linesOf(cell), 1, text + ' on one line')
  }
  const fits = await dlg.locator('.print-sheet').evaluate((sheet) => sheet.querySelector('table').scrollWidth <= sheet.clientWidth)
  assert(fits, 'the table within the sheet')
  await t.shot('contract-print-key-columns')

  // Another column is added with 打印列; 恢复默认 goes back to the key ones.
  await dlg.getByRole('button', { name: /^打印列/ }).click()
  const list = page.locator('.print-columns:visible')
  await list.locator('.el-checkbox', { hasText: /^备注$/ }).click()
  await page.keyboard.press('Escape')
  await until(async () => (await sheetHeaders(dlg)).includes('备注'), 'the added column')
  await dlg.locator('.print-sheet td', { hasText: '分三期付款' }).waitFor()
  await dlg.getByRole('button', { name: '恢复默认' }).click()
  await until(async () => (await sheetHeaders(dlg)).join(',') === KEY_COLUMNS.join(','), 'the key columns again')
  await closePrint(t, dlg)
}
