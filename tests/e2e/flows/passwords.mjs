// Every field that takes a password is a real password field, never a text field (an input
// method composes from the keystrokes of a text field and may learn them): at the login, in the
// user dialog, in the reset and change dialogs, in the profile.
import { assertEqual } from '../harness.mjs'
import { row } from './users.mjs'

// The type of every visible field that asks for a password, and that there is one.
async function passwordFieldTypes(page, where) {
  const types = await page.locator('input[placeholder*="密码"]:visible').evaluateAll((all) => all.map((i) => i.type))
  if (!types.length) throw new Error('no password field in ' + where)
  assertEqual(types.filter((t) => t !== 'password').length, 0, 'password fields in ' + where + ': ' + types)
  // None offers to show the password as text.
  assertEqual(await page.locator('.el-input__password:visible').count(), 0, 'no reveal button in ' + where)
}

export default async function (t) {
  const { page } = t
  await t.gotoApp('/login')
  await page.locator('.login-form').waitFor()
  await passwordFieldTypes(page, 'the login')
  await t.login()

  await t.openMenu('系统管理', '用户管理')
  await page.waitForURL((u) => u.pathname === '/system/user')
  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增用户')
  await dlg.waitFor()
  await passwordFieldTypes(page, 'the user dialog')
  await dlg.getByRole('button', { name: '取 消' }).click()
  await dlg.waitFor({ state: 'hidden' })

  const admin = row(page, 'admin')
  await admin.locator('.el-dropdown').click()
  await page.locator('.el-dropdown-menu__item:visible', { hasText: '重置密码' }).click()
  const box = t.messageBox('请输入新密码')
  await box.waitFor()
  assertEqual(await box.locator('input').getAttribute('type'), 'password', 'the reset prompt')
  await box.getByRole('button', { name: '取消' }).click()
  await box.waitFor({ state: 'hidden' })

  await admin.locator('.el-dropdown').click()
  await page.locator('.el-dropdown-menu__item:visible', { hasText: '修改密码' }).click()
  await page.locator('.el-dialog input[placeholder="请输入旧密码"]:visible').waitFor()
  await passwordFieldTypes(page, 'the change dialog')
  await page.keyboard.press('Escape')

  await page.locator('.navbar .user').click()
  await page.locator('.el-dropdown-menu__item', { hasText: '个人中心' }).click()
  await page.waitForURL((u) => u.pathname.startsWith('/user/profile'))
  await page.getByRole('tab', { name: '修改密码' }).click()
  await page.locator('input[placeholder="请输入旧密码"]:visible').waitFor()
  await passwordFieldTypes(page, 'the profile')
}
