// What a person does on a report page, for the report flows: open it from the side bar, fill
// its filters, search, export everything, open the print preview.
import path from 'node:path'

export async function until(check, what, ms = 20000) {
  const end = Date.now() + ms
  while (Date.now() < end) {
    if (await check()) return
    await new Promise((r) => setTimeout(r, 100))
  }
  throw new Error('timed out waiting for ' + what)
}

const isList = (r) => /\/api\/chart\/\w+\/list/.test(r.url())

export async function openReport(t, entry, pathname) {
  await Promise.all([t.page.waitForResponse(isList), t.openMenu('统计报表', entry)])
  await t.page.waitForURL((u) => u.pathname === pathname)
  return t.page.locator('.report-view:visible')
}

export function field(scope, label) {
  return scope.locator('.el-form-item', { has: scope.page().locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) }).first()
}

export async function fillRange(scope, label, [from, to]) {
  const inputs = field(scope, label).locator('input.el-range-input')
  await inputs.nth(0).click()
  await inputs.nth(0).fill(from)
  await inputs.nth(1).fill(to)
  await inputs.nth(1).press('Enter')
  await scope.page().keyboard.press('Escape')
}

export async function pick(scope, label, option) {
  await field(scope, label).locator('.el-select').click()
  await scope.page().locator('.el-select-dropdown__item:visible', { hasText: option }).first().click()
}

// Clicks and waits for the list that follows; answers the request's query.
export async function listAfter(t, click) {
  const [res] = await Promise.all([t.page.waitForResponse(isList), click()])
  return new URL(res.url()).searchParams
}

export const search = (t, view) => listAfter(t, () => view.getByRole('button', { name: '搜索' }).click())

// The search dialog: fill runs on the dialog, "确 定" lists.
export async function searchDialog(t, view, fill) {
  await view.getByRole('button', { name: '高级查询' }).click()
  const dlg = t.page.locator('.el-dialog:visible', { has: t.page.locator('.el-dialog__title', { hasText: '高级查询' }) })
  await dlg.waitFor()
  await fill(dlg)
  const q = await listAfter(t, () => dlg.getByRole('button', { name: '确 定' }).click())
  await dlg.waitFor({ state: 'hidden' })
  return q
}

export function rowTexts(view) {
  return view.locator('.el-table__body-wrapper tr.el-table__row').allInnerTexts()
}

// Waits until the table shows exactly rows holding these texts, one each.
export async function expectRows(view, texts) {
  await until(async () => {
    const rows = await rowTexts(view)
    return rows.length === texts.length && texts.every((x) => rows.some((r) => r.includes(x)))
  }, 'rows ' + texts.join(', '))
}

export async function footer(view) {
  return (await view.locator('.el-table__footer-wrapper tr').first().innerText()).replace(/\s+/g, ' ')
}

export async function exportAll(t, view) {
  await view.locator('.toolbar').getByRole('button', { name: '导出' }).click()
  const [dl] = await Promise.all([
    t.page.waitForEvent('download'),
    t.page.locator('.el-dropdown-menu__item:visible', { hasText: '导出全部' }).click(),
  ])
  const file = path.join(t.tempDir, dl.suggestedFilename())
  await dl.saveAs(file)
  return { name: dl.suggestedFilename(), rows: t.readWorkbook(file) }
}

export async function openPrint(t, view) {
  await view.locator('.toolbar').getByRole('button', { name: '打印' }).click()
  const dlg = t.page.locator('.el-dialog:visible', { has: t.page.locator('.el-dialog__title', { hasText: '打印预览' }) })
  await dlg.waitFor()
  await until(async () => !(await dlg.locator('.print-desk .el-loading-mask:visible').count()), 'the printed rows')
  return dlg
}

export async function closePrint(t, dlg) {
  await dlg.getByRole('button', { name: '关 闭' }).click()
  await dlg.waitFor({ state: 'hidden' })
}

export function sheetHeaders(dlg) {
  return dlg.locator('.print-sheet thead th').allInnerTexts()
}
