// Every report page as a person uses it: a filter (a date range taking in its last day,
// amount bounds on the sums, the reminder days), the list with its totals, the workbook of
// everything matching, the print preview of those rows; and the contract statistics.
import { assert, assertEqual } from '../harness.mjs'
import { makeReportFixtures, RANGE } from '../report_fixtures.mjs'
import {
  until, openReport, field, fillRange, pick, search, searchDialog, listAfter, expectRows, rowTexts, footer, exportAll, openPrint, closePrint,
} from '../report_steps.mjs'

// Export and print preview of what the list shows: `rows` matching rows, the workbook headed
// by `first` and holding `cells` among its data.
async function exportAndPrint(t, view, { title, rows, first, cells }) {
  const book = await exportAll(t, view)
  assertEqual(book.rows.length, rows + 1, title + ': exported rows')
  assertEqual(book.rows[0][0], first, title + ': first header')
  const data = book.rows.slice(1).flat()
  for (const c of cells || []) assert(data.includes(c), `${title}: exported ${c} in ${data}`)
  const dlg = await openPrint(t, view)
  assertEqual((await dlg.locator('.print-title').innerText()).trim(), title, 'printed title')
  await until(async () => (await dlg.locator('.print-sheet tbody tr').count()) === rows, title + ': printed rows')
  await closePrint(t, dlg)
  await t.closeToasts()
}

export default async function (t) {
  const { page } = t
  await makeReportFixtures(t)
  await t.login()

  // Payment details: the range's last day is in, the next day out.
  let view = await openReport(t, '合同收付款明细', '/chart/paymentInfo')
  await field(view, '合同编号').locator('input').fill('HT-R')
  await fillRange(view, '收付日期', RANGE)
  let q = await search(t, view)
  assertEqual(q.get('sfrqBegin') + '|' + q.get('sfrqEnd'), RANGE.join('|'), 'date bounds sent as days')
  await expectRows(view, ['SF-001', 'SF-002'])
  assert((await footer(view)).includes('4,500.50'), 'page total of the actual amounts')
  await t.shot('report-payment-info')
  await exportAndPrint(t, view, { title: '合同收付款明细', rows: 2, first: '合同编号', cells: ['SF-002', '1500.50'] })

  // Sums per contract: a bound on the contract amount.
  view = await openReport(t, '合同收付款汇总', '/chart/paymentSum')
  q = await searchDialog(t, view, async (dlg) => {
    await field(dlg, '合同金额').locator('input').nth(0).fill('6000')
  })
  assertEqual(q.get('htjeBegin'), '6000', 'lower bound sent')
  await expectRows(view, ['HT-R01'])
  assert((await rowTexts(view))[0].includes('5,499.50'), 'owed amount')
  await exportAndPrint(t, view, { title: '合同收付款汇总', rows: 1, first: '合同编号', cells: ['HT-R01', '4500.50', '5499.50'] })

  // Sums per party pair: an upper bound on the actual sum.
  view = await openReport(t, '往来单位收付款汇总', '/chart/partnerSum')
  await expectRows(view, ['甲公司', '丙公司'])
  await searchDialog(t, view, async (dlg) => {
    await field(dlg, '实际金额').locator('input').nth(1).fill('1000')
  })
  await expectRows(view, ['丙公司'])
  await exportAndPrint(t, view, { title: '往来单位收付款汇总', rows: 1, first: '合同甲方', cells: ['丙公司', '800.00'] })

  // Sums per salesperson: the salesperson picked from the list, and a lower bound.
  view = await openReport(t, '业务员业绩汇总', '/chart/salespersonSum')
  await pick(view, '业务员', '王五')
  await search(t, view)
  await expectRows(view, ['王五'])
  await searchDialog(t, view, async (dlg) => {
    await field(dlg, '实际金额').locator('input').nth(0).fill('5000')
  })
  await expectRows(view, [])
  await searchDialog(t, view, async (dlg) => {
    await field(dlg, '实际金额').locator('input').nth(0).fill('4500.5')
  })
  await expectRows(view, ['王五'])
  await t.shot('report-salesperson-sum')
  await exportAndPrint(t, view, { title: '业务员业绩汇总', rows: 1, first: '业务员', cells: ['王五', '10000.00'] })

  // The four detail reports: a text filter and the record's date range.
  const details = [
    ['合同执行情况', '/chart/executionInfo', '执行日期', '首批到货', '验收'],
    ['合同变更情况', '/chart/amendmentInfo', '变更日期', 'BG-001', 'BG-002'],
    ['合同违约情况', '/chart/breachInfo', '违约开始时间', 'WY-001', 'WY-002'],
    ['合同索赔情况', '/chart/claimInfo', '索赔日期', 'SP-001', 'SP-002'],
  ]
  for (const [title, pathname, dateLabel, inside, outside] of details) {
    view = await openReport(t, title, pathname)
    await expectRows(view, [inside, outside])
    await field(view, '合同名称').locator('input').fill('合同')
    await fillRange(view, dateLabel, RANGE)
    await search(t, view)
    await expectRows(view, [inside])
    await exportAndPrint(t, view, { title, rows: 1, first: '合同编号', cells: title === '合同违约情况' ? ['WY-001', '1234.50'] : ['HT-R01'] })
  }

  // Reminders: each tab with its own days, starting from the settings' days.
  view = await openReport(t, '合同提醒', '/chart/contractremind')
  const days = field(view, '提醒天数').locator('input')
  assertEqual(await days.inputValue(), '10', 'days of the settings')
  await expectRows(view, ['HT-R01'])
  await days.fill('30')
  q = await search(t, view)
  assertEqual(q.get('remindType') + '|' + q.get('remindDays'), 'starting|30', 'starting reminder of 30 days')
  await expectRows(view, ['HT-R01', 'HT-R02'])
  await exportAndPrint(t, view, { title: '即将开始的合同', rows: 2, first: '合同编号', cells: ['HT-R01', '10000.00'] })

  await listAfter(t, () => page.locator('.el-tabs__item', { hasText: /^即将结束的合同$/ }).click())
  view = page.locator('.report-view:visible')
  await expectRows(view, ['HT-R01'])
  await listAfter(t, () => page.locator('.el-tabs__item', { hasText: '即将结束的合同应收（应付）款' }).click())
  view = page.locator('.report-view:visible')
  await expectRows(view, ['HT-R01'])
  assert((await rowTexts(view))[0].includes('5,499.50'), 'amount still due')
  await t.shot('report-contract-remind')
  await exportAndPrint(t, view, { title: '即将结束的合同应收（应付）款', rows: 1, first: '合同编号', cells: ['4500.50', '5499.50'] })

  // Contract statistics: contracts counted by status.
  await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/files/contract/getContractChartData')),
    t.openMenu('统计报表', '合同统计'),
  ])
  await page.waitForURL((u) => u.pathname === '/chart/contractCount')
  await Promise.all([
    page.waitForResponse((r) => r.url().includes('type=htzt')),
    page.locator('.dimensions').getByText('合同状态').click(),
  ])
  const table = page.locator('.table-card .el-table__body-wrapper tr.el-table__row')
  await until(async () => (await table.count()) === 2, 'two statuses')
  const counted = await table.allInnerTexts()
  assert(counted.some((r) => r.includes('执行中') && r.includes('50.00%')), 'status share ' + counted)
  assert(await page.locator('.chart canvas').count() >= 2, 'two charts drawn')
  await t.shot('report-contract-count')
}
