// The contract page's small things: 列设置 names each field by its title, the form shows who
// entered and changed a contract and when without letting them be typed (and still stores
// them), and at 1280×720 the list fills the window with at least 8 rows.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, dayFromToday } from '../fixtures.mjs'
import { apiOk, watchToken } from './backup_restore.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const field = (dlg, label) => dlg.locator('.el-form-item', { has: dlg.page().locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) }).locator('input').first()
const ENTRY = ['录入人', '录入日期', '修改人', '修改日期']

// The rows of the list wholly inside its visible body.
const wholeRows = (page) =>
  page.locator('.contract-table .el-table__body-wrapper').evaluate((body) => {
    const view = body.getBoundingClientRect()
    return [...body.querySelectorAll('tr.el-table__row')].filter((r) => {
      const box = r.getBoundingClientRect()
      return box.top >= view.top - 1 && box.bottom <= view.bottom + 1 && box.bottom <= window.innerHeight
    }).length
  })

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  for (let i = 1; i <= 12; i++)
    await addContract(t, token, { htbh: 'HT-2027-' + String(i).padStart(3, '0'), htmc: '第 ' + i + ' 份服务合同', htje: String(1000 * i) + '.50', htjf: '本公司', htyf: '供应商' + i, htqdrq: '2026-0' + (1 + (i % 9)) + '-01' })
  const seen = watchToken(page)

  for (const [width, height] of [[1400, 900], [1280, 720]]) {
    await page.setViewportSize({ width, height })
    if (width === 1400) {
      await t.login()
      await openContracts(t)
    }
    await contractRow(page, 'HT-2027-001').waitFor()
    await page.waitForFunction(() => document.querySelector('.contract-table .el-table__body-wrapper').getBoundingClientRect().height > 300)
    const rows = await wholeRows(page)
    assert(rows >= 8, `at ${width}×${height} at least 8 whole rows in view, ${rows} shown`)
    await t.shot(`contract-list-${width}x${height}`)
  }

  // 列设置: the title, the key only beside it.
  await page.locator('.toolbar').getByRole('button', { name: '列设置' }).click()
  const layout = t.dialog('列表显示设置')
  await layout.locator('.layout-table .el-table__row').first().waitFor()
  for (const [key, title] of [['htbh', '合同编号'], ['money_type', '货币类型'], ['htjf_fzr', '甲方负责人']]) {
    const cell = layout.locator('.el-table__row', { has: page.getByLabel('显示名称 ' + key) }).locator('td').nth(1)
    assertEqual((await cell.locator('.field-title').innerText()).trim(), title, key + ' shown by its title')
  }
  await layout.getByRole('button', { name: '完 成' }).click()
  await layout.waitFor({ state: 'hidden' })

  // The entry fields are shown, not typed into, and the saved contract carries them.
  await page.locator('.toolbar').getByRole('button', { name: '新增', exact: true }).click()
  const dlg = t.dialog('新增合同')
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => /^HT-\d{8}-\d{4}$/.test(i.value)))
  for (const label of ENTRY) assert(!(await field(dlg, label).isEditable()), label + ' is read-only')
  assertEqual(await field(dlg, '录入人').inputValue(), 'admin', 'the user filled in')
  assertEqual(await field(dlg, '录入日期').inputValue(), dayFromToday(0), 'today filled in')
  const number = await field(dlg, '合同编号').inputValue()
  await field(dlg, '合同名称').fill('录入信息随保存')
  await dlg.getByRole('button', { name: '保 存' }).click()
  await t.toast('新增成功')
  const stored = (await apiOk(t, seen.token, '/files/contract/list?pageNum=1&pageSize=10&keyword=' + encodeURIComponent(number))).rows[0]
  assertEqual(stored.lrr, 'admin', 'stored 录入人')
  assertEqual(String(stored.htlrrq).slice(0, 10), dayFromToday(0), 'stored 录入日期')

  // Changed: 修改人 and 修改日期 follow, still read-only.
  await page.getByPlaceholder('合同编号或合同名称').fill(number)
  await page.getByRole('button', { name: '搜索' }).click()
  await contractRow(page, number).getByRole('button', { name: '修改', exact: true }).click()
  const edit = t.dialog('修改合同')
  await edit.locator('.el-form-item', { hasText: '合同名称' }).locator('input').first().waitFor()
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => i.value === '录入信息随保存'))
  for (const label of ENTRY) assert(!(await field(edit, label).isEditable()), label + ' is read-only when editing')
  assertEqual(await field(edit, '修改人').inputValue(), 'admin', 'the editor filled in')
  await edit.getByRole('button', { name: '保 存' }).click()
  await t.toast('修改成功')
  const changed = (await apiOk(t, seen.token, '/files/contract/list?pageNum=1&pageSize=10&keyword=' + encodeURIComponent(number))).rows[0]
  assertEqual(changed.xgr, 'admin', 'stored 修改人')
  assertEqual(String(changed.htxgrq).slice(0, 10), dayFromToday(0), 'stored 修改日期')
}
