// The pick dialogs find people by name or by initials, as their search field says; the flat
// name lists, which have no initials, ask for a name only.
import { assertEqual } from '../harness.mjs'
import { apiLogin, addContract, addReferences } from '../fixtures.mjs'
import { contractRow, openContracts } from './contracts.mjs'

// The names listed in the open pick dialog after searching for `word`.
async function found(t, chooser, word) {
  await chooser.locator('.choice-search input').fill(word)
  await Promise.all([
    t.page.waitForResponse((r) => r.url().includes('NoPermission')),
    chooser.getByRole('button', { name: '查询' }).click(),
  ])
  await t.page.waitForFunction((el) => !el.querySelector('.el-loading-mask'), await chooser.elementHandle())
  return (await chooser.locator('.el-table__body-wrapper tr.el-table__row td:first-child').allInnerTexts()).map((s) => s.trim())
}

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  await addReferences(t, token, [
    ...['张伟', '王芳', '张三', '李文', '赵一', '赵二', '赵四', '赵六', '赵七', '赵八', '赵九', '赵十', '赵甲']
      .map((salesperson) => ['/baseset/salesperson/addSalesperson', { salesperson }]),
    ...['周文', '吴志伟'].map((liableParty) => ['/baseset/liableParty/addLiableParty', { liableParty }]),
    ['/baseset/status/addStatus', { status: '执行中' }],
  ])
  await addContract(t, token, { htbh: 'HT-PK-1', htmc: '物业服务合同', htje: '100' })

  await t.login()
  await openContracts(t)
  await page.locator('.toolbar').getByRole('button', { name: '新增', exact: true }).click()
  const dlg = t.dialog('新增合同')
  await dlg.waitFor()
  const item = (label) => dlg.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })

  // 业务员: initials find 张伟, a name finds both 张s, a letter finds by name or initials.
  await item('业务员').getByRole('button', { name: '选择业务员' }).click()
  const sales = t.dialog('选择业务员')
  await sales.waitFor()
  assertEqual(await sales.locator('.choice-search input').getAttribute('placeholder'), '请输入名称或拼音简码', 'people placeholder')
  assertEqual((await found(t, sales, 'ZW')).join(','), '张伟', 'by initials ZW')
  assertEqual((await found(t, sales, 'zw')).join(','), '张伟', 'initials in lower case')
  assertEqual((await found(t, sales, '张')).join(','), '张伟,张三', 'by name')
  assertEqual((await found(t, sales, 'W')).join(','), '张伟,王芳,李文', 'a letter of the initials')
  await t.shot('pick-dialog-initials')
  // Eleven found by their initials: the pager turns through them in the order they were made.
  assertEqual((await found(t, sales, 'Z')).length, 10, 'the first page of eleven')
  await sales.locator('.choice-pager', { hasText: '共 11 条' }).waitFor()
  await sales.locator('.choice-pager .el-pager li', { hasText: /^2$/ }).click()
  await sales.locator('.el-table__body-wrapper tr.el-table__row', { hasText: '赵甲' }).waitFor()
  assertEqual(await sales.locator('.el-table__body-wrapper tr.el-table__row').count(), 1, 'the second page')
  assertEqual((await found(t, sales, 'W')).join(','), '张伟,王芳,李文', 'a new search starts at the first page')
  await sales.locator('.el-table__row', { hasText: '王芳' }).dblclick()
  await sales.waitFor({ state: 'hidden' })
  assertEqual(await item('业务员').locator('input').inputValue(), '王芳', 'picked by initials')

  // 责任人, the other people list, the same way.
  await item('责任人').getByRole('button', { name: '选择责任人' }).click()
  const liable = t.dialog('选择责任人')
  await liable.waitFor()
  assertEqual((await found(t, liable, 'ZW')).join(','), '周文,吴志伟', 'liable parties by initials')
  assertEqual((await found(t, liable, '志伟')).join(','), '吴志伟', 'liable parties by name')
  await liable.getByRole('button', { name: '取 消' }).click()
  await liable.waitFor({ state: 'hidden' })

  // A flat name list asks for a name.
  await item('合同状态').getByRole('button', { name: '选择合同状态' }).click()
  const status = t.dialog('选择合同状态')
  await status.waitFor()
  assertEqual(await status.locator('.choice-search input').getAttribute('placeholder'), '请输入名称', 'flat list placeholder')
  assertEqual((await found(t, status, '执行')).join(','), '执行中', 'flat list by name')
  await status.getByRole('button', { name: '取 消' }).click()
  await status.waitFor({ state: 'hidden' })
  await dlg.getByRole('button', { name: '取 消' }).click()
  await dlg.waitFor({ state: 'hidden' })

  // The record dialog's pick field finds a liable party by initials too.
  await contractRow(page, 'HT-PK-1').click()
  await page.locator('[data-test=records] .el-tabs__item', { hasText: /^执行情况$/ }).click()
  await page.locator('[data-test=records-execution] .toolbar').getByRole('button', { name: '新增' }).click()
  const record = t.dialog('新增执行情况')
  await record.waitFor()
  const party = record.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: /^执行责任人$/ }) })
  await party.locator('.el-select').click()
  await party.locator('input').fill('zw')
  const options = page.locator('.el-select-dropdown__item:visible')
  await options.filter({ hasText: '吴志伟' }).waitFor()
  // The typed word stays offered first, as a name of its own.
  assertEqual((await options.allInnerTexts()).map((s) => s.trim()).join(','), 'zw,周文,吴志伟', 'options by initials')
  await options.filter({ hasText: '周文' }).click()
  await party.locator('.el-select__selected-item', { hasText: '周文' }).waitFor()
}
