// Amounts read alike everywhere the pages show them: two places and thousands separators in
// the contract list, its total line, the record panes and an amendment of the amount; and
// whole, up to 999,999,999.99, in every record pane and report at 1400×900 and 1280×720, where
// the text columns give way (cut, the whole text on hover).
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, dayFromToday } from '../fixtures.mjs'
import { contractRow, openContracts } from './contracts.mjs'
import { expectRows, openReport, until } from '../report_steps.mjs'

const SIZES = [[1400, 900], [1280, 720]]
const LONG = '按合同第七条约定，本期款项在监理单位签认阶段性验收报告并开具等额增值税专用发票后十五个工作日内支付'
const WIDE = '999999999.99'
const big = [
  ['/files/paymentHistory/addPaymentHistory', { htbh: 'HT-AM-9', sfbh: 'SF-20270105-0001', jsfs: '银行转账', sfrq: '2027-01-05', sjje: '1000000.5', fpje: WIDE, remarks: LONG }],
  ['/files/contractBreach/addContractBreach', { htbh: 'HT-AM-9', wybh: 'WY-20270105-0001', dfdsr: '华东建设工程集团有限公司', wyje: WIDE, wyksrq: '2027-01-05', wyjsrq: '2027-01-31', wyyy: LONG, cljg: LONG }],
  ['/files/contractClaim/addContractClaim', { htbh: 'HT-AM-9', spbh: 'SP-20270105-0001', sprq: '2027-01-05', spfs: '协商', spje: WIDE, spyj: LONG, spyy: LONG }],
  ['/files/contractAmendment/addContractAmendment', { htbh: 'HT-AM-9', bgbh: 'BG-20270105-0009', bgrq: '2027-01-05', bgxm: '合同金额', bgq: WIDE, bgh: '999999999.98', bgsm: LONG }],
  ['/files/contractExecution/addContractExecution', { htbh: 'HT-AM-9', zxrq: '2027-01-05', zxjd: '50%', zrr: '王工', htzxqksm: LONG }],
]

// The amount cells of the tables in `scope` (right-aligned, as every amount column is), each
// with whether its text is cut; and the text cells that are.
function amountCells(scope) {
  return scope.evaluate((root) => {
    // Cut: an ellipsis, or hidden under the fixed 操作 column or beyond the table's edge.
    const table = root.querySelector('.el-table')
    const actions = root.querySelector('.el-table__body-wrapper td.el-table-fixed-column--right')
    const edge = actions ? actions.getBoundingClientRect().left : table.getBoundingClientRect().right
    const cut = (cell) => cell.scrollWidth > cell.clientWidth + 1
    const hidden = (cell) => cell.getBoundingClientRect().right > edge + 1 || cell.getBoundingClientRect().left < table.getBoundingClientRect().left
    const cells = [...root.querySelectorAll('.el-table__body-wrapper td .cell, .el-table__footer-wrapper td .cell')]
    return {
      amounts: cells.filter((c) => /^-?[\d,]+\.\d\d$/.test(c.textContent.trim())).map((c) => [c.textContent.trim(), cut(c), hidden(c)]),
      headers: [...root.querySelectorAll('.el-table__header-wrapper th.is-right .cell')].map((c) => [c.textContent.trim(), cut(c)]),
      cutTexts: cells.filter(cut).map((c) => c.textContent.trim()),
    }
  })
}

// `inView`: the amounts are in view too, not only reached by scrolling.
async function expectWhole(scope, what, amounts, inView) {
  const shown = await amountCells(scope)
  for (const a of amounts) assert(shown.amounts.some(([text]) => text === a), `${what}: ${a} listed in ${JSON.stringify(shown.amounts)}`)
  for (const [text, cut] of [...shown.amounts, ...shown.headers]) assert(!cut, `${what}: ${text} shown whole`)
  if (inView) for (const [text, , hidden] of shown.amounts) assert(!hidden, `${what}: ${text} in view`)
  return shown
}

// The pane of each kind at both sizes: its amounts whole, its long text given way.
async function recordPanes(t) {
  const { page } = t
  // On its number: a click mid-row would scroll the list sideways.
  await contractRow(page, 'HT-AM-9').locator('td').nth(1).click()
  const panes = [
    ['收付款', 'payment', ['1,000,000.50', '999,999,999.99']],
    ['执行情况', 'execution', []],
    ['变更', 'amendment', ['999,999,999.99', '999,999,999.98']],
    ['违约', 'breach', ['999,999,999.99']],
    ['索赔', 'claim', ['999,999,999.99']],
  ]
  for (const [w, h] of SIZES) {
    await page.setViewportSize({ width: w, height: h })
    for (const [tab, key, amounts] of panes) {
      await page.locator('[data-test=records] .el-tabs__item', { hasText: new RegExp('^' + tab + '$') }).click()
      const pane = page.locator(`[data-test=records-${key}]`)
      await pane.locator('.el-table__body-wrapper tr.el-table__row').first().waitFor()
      const shown = await expectWhole(pane, `${tab} at ${w}×${h}`, amounts, true)
      assert(shown.cutTexts.includes(LONG), `${tab} at ${w}×${h}: the long text gives way`)
      if (key === 'payment') {
        await pane.locator('.el-table__body-wrapper').scrollIntoViewIfNeeded()
        await t.shot(`record-pane-payment-${w}x${h}`)
        // The text given way is there whole on hover.
        await pane.locator('.el-table__body-wrapper td .cell', { hasText: LONG }).hover()
        await page.locator('.el-popper:visible', { hasText: LONG }).waitFor()
        await page.mouse.move(0, 0)
      }
    }
  }
}

// Every report's amounts, in its list and its page totals, at both sizes.
async function reports(t) {
  const { page } = t
  const list = [
    ['合同收付款明细', '/chart/paymentInfo'], ['合同收付款汇总', '/chart/paymentSum'], ['往来单位收付款汇总', '/chart/partnerSum'],
    ['业务员业绩汇总', '/chart/salespersonSum'], ['合同执行情况', '/chart/executionInfo'], ['合同变更情况', '/chart/amendmentInfo'],
    ['合同违约情况', '/chart/breachInfo'], ['合同索赔情况', '/chart/claimInfo'], ['合同提醒', '/chart/contractremind'],
  ]
  for (const [entry, pathname] of list) {
    await page.setViewportSize({ width: 1400, height: 900 })
    const view = await openReport(t, entry, pathname)
    await until(async () => (await view.locator('.el-table__body-wrapper tr.el-table__row').count()) > 0, entry + ': rows')
    for (const [w, h] of SIZES) {
      await page.setViewportSize({ width: w, height: h })
      await expectWhole(view, `${entry} at ${w}×${h}`, [])
    }
  }
}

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

  // Amounts in full, wherever the space is short: the records made anew (the page then logs in
  // again, as one login holds at a time).
  const again = await apiLogin(t)
  await addContract(t, again, { htbh: 'HT-AM-9', htmc: '综合管廊工程施工总承包合同', htje: WIDE, ywy: '王五', htjf: '甲方', htyf: '乙方', start_date: dayFromToday(3), end_date: dayFromToday(3) })
  for (const [route, body] of big) {
    const res = await t.api(route, { method: 'POST', token: again, body })
    assertEqual(res.code, 200, route + ': ' + res.msg)
  }
  await page.reload()
  await t.login()
  await openContracts(t)
  await recordPanes(t)
  await reports(t)
}
