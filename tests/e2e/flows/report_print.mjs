// The print preview of a report: the columns and settings chosen in it are what prints, they
// are kept per report under its two storage keys, and they are still there after a reload.
import { assert, assertEqual } from '../harness.mjs'
import { makeReportFixtures, RANGE } from '../report_fixtures.mjs'
import { until, openReport, field, fillRange, search, expectRows, openPrint, closePrint, sheetHeaders } from '../report_steps.mjs'

function setting(dlg, label) {
  return field(dlg, label)
}

// Ticks or unticks each of these columns in 打印列.
async function chooseColumns(t, dlg, labels) {
  await dlg.getByRole('button', { name: /^打印列/ }).click()
  const list = t.page.locator('.print-columns:visible')
  await list.waitFor()
  for (const label of labels) await list.locator('.el-checkbox', { hasText: new RegExp('^' + label + '$') }).click()
  await t.page.keyboard.press('Escape')
  await dlg.locator('.print-title').click()
  await list.waitFor({ state: 'hidden' })
}

export default async function (t) {
  const { page } = t
  await makeReportFixtures(t)
  // The browser's print dialog is not driven here: what it would print is recorded instead.
  await page.addInitScript(() => {
    window.print = () => {
      const root = document.getElementById('print-root')
      window.__printed = {
        text: root ? root.innerText : '',
        page: [...document.head.querySelectorAll('style')].map((s) => s.textContent).find((s) => s.startsWith('@page')) || '',
        alone: document.documentElement.classList.contains('printing'),
      }
    }
  })
  await t.login()
  let view = await openReport(t, '合同收付款明细', '/chart/paymentInfo')
  await fillRange(view, '收付日期', RANGE)
  await search(t, view)
  await expectRows(view, ['SF-001', 'SF-002'])

  let dlg = await openPrint(t, view)
  await until(async () => (await dlg.locator('.print-sheet tbody tr').count()) === 2, 'two printed rows')
  let headers = await sheetHeaders(dlg)
  assert(headers.includes('实际金额') && !headers.includes('录入人') && !headers.includes('备注'), 'the key columns at first: ' + headers)
  await setting(dlg, '标题').locator('input').fill('三月收付款明细')
  await setting(dlg, '方向').getByText('纵向').click()
  await chooseColumns(t, dlg, ['备注', '结算方式'])
  headers = await sheetHeaders(dlg)
  assert(headers.includes('备注') && !headers.includes('结算方式') && headers.includes('实际金额'), 'chosen columns: ' + headers)
  assertEqual((await dlg.locator('.print-title').innerText()).trim(), '三月收付款明细', 'title shown')
  assert((await dlg.locator('.print-filters').innerText()).includes('收付日期：2025-03-01 至 2025-03-31'), 'filters printed')
  assert((await dlg.locator('.print-sheet tfoot').innerText()).includes('4,500.50'), 'totals printed')
  await t.shot('report-print-preview')

  await dlg.getByRole('button', { name: '打 印' }).click()
  const printed = await page.evaluate(() => window.__printed)
  assert(printed && printed.alone, 'the sheet alone is printed')
  assert(printed.text.includes('三月收付款明细') && printed.text.includes('SF-002') && printed.text.includes('备注') && !printed.text.includes('结算方式'), 'printed sheet: ' + printed.text)
  assertEqual(printed.page.replace(/\s+/g, ' ').includes('size: A4 portrait'), true, 'paper and orientation: ' + printed.page)
  assertEqual(await page.locator('#print-root').count(), 0, 'the printed copy is removed afterwards')
  await closePrint(t, dlg)

  const stored = await page.evaluate(() => [localStorage.getItem('payment-print-settings'), localStorage.getItem('payment-print-col-settings')])
  assertEqual(JSON.parse(stored[0]).title, '三月收付款明细', 'settings under payment-print-settings')
  assertEqual(JSON.stringify(JSON.parse(stored[1])), JSON.stringify({ remarks: true, jsfs: false }), 'columns under payment-print-col-settings')

  // After a reload (which asks for a new login) the same choices come back.
  await page.reload()
  await t.login()
  view = await openReport(t, '合同收付款明细', '/chart/paymentInfo')
  dlg = await openPrint(t, view)
  assertEqual(await setting(dlg, '标题').locator('input').inputValue(), '三月收付款明细', 'title kept')
  assert(await setting(dlg, '方向').locator('.el-radio-button.is-active', { hasText: '纵向' }).count(), 'orientation kept')
  headers = await sheetHeaders(dlg)
  assert(headers.includes('备注') && !headers.includes('结算方式') && headers.includes('合同编号'), 'columns kept: ' + headers)
  await closePrint(t, dlg)

  // Another report keeps its own settings.
  view = await openReport(t, '合同违约情况', '/chart/breachInfo')
  dlg = await openPrint(t, view)
  assertEqual(await setting(dlg, '标题').locator('input').inputValue(), '', 'no title of another report')
  assertEqual((await dlg.locator('.print-title').innerText()).trim(), '合同违约情况', 'its own title')
  headers = await sheetHeaders(dlg)
  assert(headers.includes('违约编号') && !headers.includes('备注'), 'its own columns: ' + headers)
  await closePrint(t, dlg)
}
