// Amounts read alike everywhere the pages show them: two places and thousands separators in
// the contract list, its total line, the record panes and an amendment of the amount.
import { assertEqual } from '../harness.mjs'
import { apiLogin, addContract } from '../fixtures.mjs'
import { contractRow, openContracts } from './contracts.mjs'
import { expectRows, openReport } from '../report_steps.mjs'

const pane = (page, key) => page.locator(`[data-test=records-${key}]`)
const cellsOf = async (row) => (await row.locator('td').allInnerTexts()).map((s) => s.trim())

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  await addContract(t, token, { htbh: 'HT-AM-1', htmc: '大宗采购合同', htje: '12345678.9' })
  await addContract(t, token, { htbh: 'HT-AM-2', htmc: '厂房建设合同', htje: '12600000' })
  await addContract(t, token, { htbh: 'HT-AM-3', htmc: '跨年框架协议', htje: '1234567890123.45' })
  const paid = await t.api('/files/paymentHistory/addPaymentHistory', { method: 'POST', token, body: { htbh: 'HT-AM-3', sfbh: 'SF-AM-1', sfrq: '2026-02-01', sjje: '0.1' } })
  assertEqual(paid.code, 200, 'a payment: ' + paid.msg)

  await t.login()
  await openContracts(t)
  const first = contractRow(page, 'HT-AM-1')
  await first.waitFor()
  const cells = await cellsOf(first)
  assertEqual(cells.includes('12,345,678.90'), true, 'list cell of 12345678.9: ' + cells)
  assertEqual((await cellsOf(contractRow(page, 'HT-AM-2'))).includes('12,600,000.00'), true, 'list cell of 12600000')
  assertEqual((await cellsOf(contractRow(page, 'HT-AM-3'))).includes('1,234,567,890,123.45'), true, 'list cell of the large amount')
  await page.locator('.stats', { hasText: '金额合计 1,234,592,835,802.35' }).waitFor()
  await t.shot('contract-list-amounts')

  // The remainder under the large contract.
  await contractRow(page, 'HT-AM-3').click()
  const sum = pane(page, 'payment').locator('[data-test=paid-sum]')
  await sum.locator('span', { hasText: '已收(已付) 0.10' }).waitFor()
  assertEqual((await sum.innerText()).replace(/\s+/g, ' ').trim(),
    '合同金额 1,234,567,890,123.45 已收(已付) 0.10 未收(未付) 1,234,567,890,123.35', 'paid sum and remainder')
  await pane(page, 'payment').locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const payment = t.dialog('新增收付款记录')
  await payment.locator('[data-test=dialog-remaining]', { hasText: '1,234,567,890,123.35' }).waitFor()
  await payment.getByRole('button', { name: '取 消' }).click()
  await payment.waitFor({ state: 'hidden' })

  // An amendment of the amount lists its before and after values as amounts; the field keeps
  // plain digits.
  await contractRow(page, 'HT-AM-1').click()
  await page.locator('[data-test=records] .el-tabs__item', { hasText: /^变更$/ }).click()
  await pane(page, 'amendment').locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增合同变更')
  await dlg.waitFor()
  const item = (label) => dlg.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })
  await item('变更日期').locator('input').fill('2026-03-01')
  await item('变更日期').locator('input').press('Enter')
  await item('变更项目').locator('.el-select').click()
  await page.locator('.el-select-dropdown__item:visible', { hasText: /^合同金额$/ }).click()
  assertEqual(await item('变更前').locator('input').inputValue(), '12345678.9', 'the field before, in plain digits')
  await item('变更后').locator('input').fill('12600000')
  await dlg.getByRole('button', { name: '确 定' }).click()
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  const amended = pane(page, 'amendment').locator('.el-table__body-wrapper tr.el-table__row').first()
  await amended.waitFor()
  const amendedCells = await cellsOf(amended)
  assertEqual(amendedCells.includes('12,345,678.90') && amendedCells.includes('12,600,000.00'), true, 'before and after as amounts: ' + amendedCells)
  // The list shows the contract's new amount the same way.
  await contractRow(page, 'HT-AM-1').locator('td', { hasText: /^12,600,000\.00$/ }).waitFor()
  await t.shot('contract-amendment-amounts')

  // The amendment report reads them alike.
  const report = await openReport(t, '合同变更情况', '/chart/amendmentInfo')
  await expectRows(report, ['大宗采购合同'])
  const reported = await cellsOf(report.locator('.el-table__body-wrapper tr.el-table__row').first())
  const before = reported.indexOf('12,345,678.90')
  assertEqual(before > 0 && reported[before + 1], '12,600,000.00', 'the report\'s before and after: ' + reported)
}
