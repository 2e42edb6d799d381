// The keyboard in dialogs: Enter saves a single-purpose dialog, also 新增下级 whose first field
// is the disabled 上级, but not the Enter that ends an input method's composition; Esc or × on a form with unsaved changes asks before throwing it away,
// and an untouched form closes at once. Enter on a switch or the upload box is theirs, and
// Enter saves nothing while a save or an upload runs.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, uploadAttachment } from '../fixtures.mjs'
import { apiOk, watchToken } from './backup_restore.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const field = (dlg, label) => dlg.locator('.el-form-item', { has: dlg.page().locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) }).locator('input, textarea').first()

// Holds the page's requests that match until the returned release is called.
async function holdRequests(page, match) {
  let release
  const gate = new Promise((resolve) => (release = resolve))
  const sent = []
  await page.route((u) => match(u.pathname), async (route) => {
    if (route.request().method() !== 'POST') return route.continue()
    sent.push(route.request().url())
    await gate
    await route.continue()
  })
  return { sent, release }
}

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  const url = await uploadAttachment(t, token, '旧附件.pdf', '%PDF-1.4 old')
  await addContract(t, token, { htbh: 'HT-KEY-0001', htmc: '带附件的合同', htje: '10', fileList: [{ url }] })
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
  const dlg = t.dialog('新增合同')
  // Open once the proposed number shows in it, not in the hidden form of the last visit.
  const openAdd = async () => {
    await addButton.click()
    await dlg.waitFor()
    await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => i.offsetParent && /^HT-\d{8}-\d{4}$/.test(i.value)))
  }
  await openAdd()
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
  assertEqual((await apiOk(t, seen.token, '/files/contract/list?pageNum=1&pageSize=10')).total, 1, 'nothing saved')

  // Untouched, Esc closes at once.
  await openAdd()
  await page.keyboard.press('Escape')
  await dlg.waitFor({ state: 'hidden' })
  assertEqual(await t.messageBox('填写的内容尚未保存').count(), 0, 'no question for an untouched form')

  // Enter in a field of the contract form saves it.
  await openAdd()
  const number = await field(dlg, '合同编号').inputValue()
  await field(dlg, '合同名称').fill('回车保存的合同')
  await field(dlg, '合同名称').press('Enter')
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  await contractRow(page, number).waitFor()

  const contracts = async () => Number((await apiOk(t, seen.token, '/files/contract/list?pageNum=1&pageSize=10')).total)
  assertEqual(await contracts(), 2, 'the fixture and the one saved by Enter')

  // Enter on 是否归档 flips the flag and saves nothing.
  await openAdd()
  await field(dlg, '合同名称').fill('归档开关的合同')
  await dlg.locator('.archive-switch input').focus()
  await page.keyboard.press('Enter')
  await dlg.locator('.archive-switch.is-checked').waitFor()
  await page.waitForTimeout(300)
  assert(await dlg.isVisible(), 'still open after Enter on the switch')
  assertEqual(await contracts(), 2, 'nothing saved by Enter on the switch')

  // Enter while an attachment is still uploading saves nothing; once it is up, Enter saves.
  const upload = await holdRequests(page, (p) => p.endsWith('/files/contract/uploadAttachment'))
  await dlg.locator('.el-upload input[type=file]').setInputFiles({ name: '补充协议.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4 extra') })
  await page.waitForFunction(() => document.querySelector('.contract-dialog .attachments .el-button.is-loading'))
  await field(dlg, '合同名称').press('Enter')
  await page.waitForTimeout(300)
  assert(await dlg.isVisible(), 'still open while uploading')
  assertEqual(await contracts(), 2, 'nothing saved while uploading')
  upload.release()
  await dlg.locator('.attachment-name', { hasText: '补充协议.pdf' }).waitFor()
  await t.closeToasts()
  await field(dlg, '合同名称').press('Enter')
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  assertEqual(await contracts(), 3, 'saved once the upload was done')

  // Removing a stored attachment while editing deletes it at once: nothing left to give up.
  await contractRow(page, 'HT-KEY-0001').getByRole('button', { name: '修改', exact: true }).click()
  const edit = t.dialog('修改合同')
  await edit.locator('.attachment-name', { hasText: '旧附件.pdf' }).waitFor()
  await edit.getByRole('button', { name: '移除附件 旧附件.pdf' }).click()
  await t.confirmBox('确定删除附件', '确定')
  await t.toast('附件已删除')
  await page.keyboard.press('Escape')
  await edit.waitFor({ state: 'hidden' })
  assertEqual(await t.messageBox('填写的内容尚未保存').count(), 0, 'no question after removing a stored attachment')

  // The role dialog: a ticked menu is a change; Enter pressed twice while the save runs adds once.
  await t.openMenu('系统管理', '角色管理')
  await page.locator('.el-table__row', { hasText: '超级管理员' }).waitFor()
  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const role = t.dialog('新增角色')
  const reports = role.locator('.el-tree-node__content', { has: page.locator('.el-tree-node__label', { hasText: /^统计报表$/ }) })
  await reports.waitFor()
  await reports.locator('.el-checkbox').click()
  await page.keyboard.press('Escape')
  await t.confirmBox('填写的内容尚未保存', '继续编辑')
  assert(await role.isVisible(), 'the role form stays')
  const adds = await holdRequests(page, (p) => p.endsWith('/system/role'))
  const roleName = role.locator('input[placeholder="请输入角色名称"]')
  await roleName.fill('回车两次的角色')
  await roleName.press('Enter')
  await page.waitForFunction(() => document.querySelector('.role-dialog .el-button--primary.is-loading'))
  // again after the request wrapper's one-second guard against identical posts has passed
  await page.waitForTimeout(1200)
  await roleName.press('Enter')
  await page.waitForTimeout(300)
  adds.release()
  await t.toast('新增成功')
  await role.waitFor({ state: 'hidden' })
  assertEqual(adds.sent.length, 1, 'the role was sent once')

  // 自动备份设置: Enter on 每天自动备份 switches it and saves nothing.
  await t.openMenu('数据维护', '数据备份')
  await page.getByRole('button', { name: '自动备份设置' }).click()
  const schedule = t.dialog('自动备份设置')
  await schedule.waitFor()
  const daily = schedule.locator('.el-form-item', { hasText: '每天自动备份' }).locator('.el-switch')
  const stored = async () => (await apiOk(t, seen.token, '/database/backup/getAutoBackupParameters')).data.IsAutoBackEveryDay
  const before = await stored()
  await daily.locator('input').focus()
  await page.keyboard.press('Enter')
  await schedule.locator('.el-form-item', { hasText: '每天自动备份' }).locator(before ? '.el-switch:not(.is-checked)' : '.el-switch.is-checked').waitFor()
  await page.waitForTimeout(300)
  assert(await schedule.isVisible(), 'the schedule stays open')
  await t.noToast('自动备份设置已保存')
  assertEqual(await stored(), before, 'the schedule not saved')
}
