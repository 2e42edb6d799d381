// The amounts of the record dialogs are stored as typed: a negative payment stays negative;
// what the server would read otherwise (three places, letters) is refused in the dialog with
// the field's own message, and nothing is saved.
import { assertEqual } from '../harness.mjs'
import { apiLogin, addContract } from '../fixtures.mjs'
import { contractRow, openContracts } from './contracts.mjs'

const pane = (page, key) => page.locator(`[data-test=records-${key}]`)
const rowsOf = (page, key) => pane(page, key).locator('.el-table__body-wrapper tr.el-table__row')

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  await addContract(t, token, { htbh: 'HT-RA-1', htmc: '设备维保合同', htje: '1000' })

  await t.login()
  await openContracts(t)
  await contractRow(page, 'HT-RA-1').click()

  const openTab = async (tab, key) => {
    await page.locator('[data-test=records] .el-tabs__item', { hasText: new RegExp('^' + tab + '$') }).click()
    await pane(page, key).waitFor()
  }
  const openAdd = async (key, noun) => {
    await pane(page, key).locator('.toolbar').getByRole('button', { name: '新增' }).click()
    const dlg = t.dialog('新增' + noun)
    await dlg.waitFor()
    return dlg
  }
  const item = (dlg, label) => dlg.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })
  const type = async (dlg, label, value) => {
    const input = item(dlg, label).locator('input').first()
    await input.fill(value)
    await input.press(/日期/.test(label) ? 'Enter' : 'Tab')
  }
  const refused = async (dlg, label, message) => {
    await dlg.getByRole('button', { name: '确 定' }).click()
    await item(dlg, label).locator('.el-form-item__error', { hasText: message }).waitFor()
    await t.noToast('新增成功')
  }
  const saved = async (dlg) => {
    await dlg.getByRole('button', { name: '确 定' }).click()
    await t.toast('新增成功')
    await dlg.waitFor({ state: 'hidden' })
    await t.closeToasts()
  }

  // A refund of 50: stored and listed as -50, the remainder grows by it.
  let dlg = await openAdd('payment', '收付款记录')
  await type(dlg, '收付日期', '2026-03-01')
  await type(dlg, '实际金额', '-50')
  await saved(dlg)
  await rowsOf(page, 'payment').locator('td', { hasText: /^-50\.00$/ }).waitFor()
  await pane(page, 'payment').locator('[data-test=paid-sum]', { hasText: '未收(未付) 1,050.00' }).waitFor()

  // What the server would read otherwise is refused at its field, and nothing is saved.
  dlg = await openAdd('payment', '收付款记录')
  await type(dlg, '收付日期', '2026-03-02')
  await type(dlg, '实际金额', '12.345')
  await refused(dlg, '实际金额', '实际金额须为数字，最多两位小数')
  await type(dlg, '实际金额', '12')
  await type(dlg, '发票金额', '12a')
  await refused(dlg, '发票金额', '发票金额须为数字，最多两位小数')
  await t.shot('record-amount-refused')
  await dlg.getByRole('button', { name: '取 消' }).click()
  await dlg.waitFor({ state: 'hidden' })
  assertEqual(await rowsOf(page, 'payment').count(), 1, 'nothing saved while refused')

  // Read back for editing: the stored amount as it was typed.
  await rowsOf(page, 'payment').first().getByRole('button', { name: '修改' }).click()
  dlg = t.dialog('修改收付款记录')
  await page.waitForFunction(() => [...document.querySelectorAll('.record-dialog input')].some((i) => i.value === '-50'))
  await dlg.getByRole('button', { name: '取 消' }).click()
  await dlg.waitFor({ state: 'hidden' })

  // The other amounts of the record dialogs alike.
  await openTab('违约', 'breach')
  dlg = await openAdd('breach', '合同违约')
  await type(dlg, '违约金额', '-0.5')
  await saved(dlg)
  await rowsOf(page, 'breach').locator('td', { hasText: /^-0\.50$/ }).waitFor()
  await openTab('索赔', 'claim')
  dlg = await openAdd('claim', '合同索赔')
  await type(dlg, '索赔日期', '2026-03-02')
  await type(dlg, '索赔金额', '1e3')
  await refused(dlg, '索赔金额', '索赔金额须为数字，最多两位小数')
  await type(dlg, '索赔金额', '1000.1')
  await saved(dlg)
  await rowsOf(page, 'claim').locator('td', { hasText: /^1,000\.10$/ }).waitFor()

  // An amendment's new amount is checked the same way.
  await openTab('变更', 'amendment')
  dlg = await openAdd('amendment', '合同变更')
  await type(dlg, '变更日期', '2026-03-03')
  await item(dlg, '变更项目').locator('.el-select').click()
  await page.locator('.el-select-dropdown__item:visible', { hasText: /^合同金额$/ }).click()
  await type(dlg, '变更后', '-1.001')
  await refused(dlg, '变更后', '合同金额须为数字，最多两位小数')
  await type(dlg, '变更后', '900.5')
  await saved(dlg)
  await contractRow(page, 'HT-RA-1').locator('td', { hasText: /^900\.50$/ }).waitFor()
}
