// The keyboard in dialogs: Enter saves a single-purpose dialog, also 新增下级 whose first field
// is the disabled 上级, but not the Enter that ends an input method's composition; Esc or × on a form with unsaved changes asks before throwing it away,
// and an untouched form closes at once.
import { assert, assertEqual } from '../harness.mjs'
import { apiOk, watchToken } from './backup_restore.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const field = (dlg, label) => dlg.locator('.el-form-item', { has: dlg.page().locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) }).locator('input, textarea').first()

export default async function (t) {
  const { page } = t
  const seen = watchToken(page)
  await t.login()

  // 新增下级 under the root: the name typed, Enter.
  await t.openMenu('基础资料', '合同分类')
  const node = (name) => page.locator('.el-tree-node__content').filter({ has: page.locator('.tree-name', { hasText: new RegExp('^' + name + '$') }) })
  await node('合同分类').click()
  await page.getByRole('button', { name: '新增下级' }).click()
  const child = t.dialog('新增合同分类')
  const name = child.getByPlaceholder('请输入合同分类名称')
  await name.click()
  // Chinese typed through an input method: the Enter that picks the words does not save.
  const ime = await page.context().newCDPSession(page)
  await ime.send('Input.imeSetComposition', { text: 'fuwu', selectionStart: 4, selectionEnd: 4 })
  await ime.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Process', code: 'Enter' })
  await ime.send('Input.insertText', { text: '服务' })
  await ime.send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 13, key: 'Enter', code: 'Enter' })
  await page.keyboard.type('类')
  assertEqual(await name.inputValue(), '服务类', 'the picked words kept')
  assert(await child.isVisible(), 'still open after the input method\'s Enter')
  await name.press('Enter')
  await t.toast('新增成功')
  await child.waitFor({ state: 'hidden' })
  await node('服务类').waitFor()

  // The rename dialog the same way, and saved once.
  await node('服务类').click()
  await page.locator('.node-card').getByRole('button', { name: '修改' }).click()
  const rename = t.dialog('修改合同分类')
  await rename.getByPlaceholder('请输入合同分类名称').fill('服务合同')
  await t.closeToasts()
  await rename.getByPlaceholder('请输入合同分类名称').press('Enter')
  await t.toast('修改成功')
  await rename.waitFor({ state: 'hidden' })
  await node('服务合同').waitFor()
  assertEqual(await page.locator('.el-message__content', { hasText: '修改成功' }).count(), 1, 'saved once')

  // The contract form, half filled: Esc asks, 继续编辑 keeps what was typed.
  await openContracts(t)
  const addButton = page.locator('.toolbar').getByRole('button', { name: '新增', exact: true })
  await addButton.click()
  const dlg = t.dialog('新增合同')
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => /^HT-\d{8}-\d{4}$/.test(i.value)))
  await field(dlg, '合同名称').fill('半途的合同')
  await page.keyboard.press('Escape')
  await t.messageBox('填写的内容尚未保存').waitFor()
  await t.confirmBox('填写的内容尚未保存', '继续编辑')
  assert(await dlg.isVisible(), 'the form stays')
  assertEqual(await field(dlg, '合同名称').inputValue(), '半途的合同', 'what was typed stays')

  // × asks too; 放弃修改 closes it.
  await dlg.locator('.el-dialog__headerbtn').click()
  await t.confirmBox('填写的内容尚未保存', '放弃修改')
  await dlg.waitFor({ state: 'hidden' })
  assertEqual((await apiOk(t, seen.token, '/files/contract/list?pageNum=1&pageSize=10')).total, 0, 'nothing saved')

  // Untouched, Esc closes at once.
  await addButton.click()
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => /^HT-\d{8}-\d{4}$/.test(i.value)))
  await page.keyboard.press('Escape')
  await dlg.waitFor({ state: 'hidden' })
  assertEqual(await t.messageBox('填写的内容尚未保存').count(), 0, 'no question for an untouched form')

  // Enter in a field of the contract form saves it.
  await addButton.click()
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => /^HT-\d{8}-\d{4}$/.test(i.value)))
  const number = await field(dlg, '合同编号').inputValue()
  await field(dlg, '合同名称').fill('回车保存的合同')
  await field(dlg, '合同名称').press('Enter')
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  await contractRow(page, number).waitFor()
}
