// The settings page stores its values; the next login reads them: the nick name in the header
// and the reminder that the login log has grown past its threshold.
import { assert, assertEqual } from '../harness.mjs'

// Opens the settings page and waits until it shows the stored values.
async function openSettings(t) {
  await Promise.all([
    t.page.waitForResponse((r) => r.url().includes('/api/system/setting/info')),
    t.openMenu('系统管理', '系统设置'),
  ])
  await t.page.waitForURL((u) => u.pathname === '/system/others')
  await t.page.waitForFunction(() => document.querySelector('.settings-form') && !document.querySelector('.settings-form .el-loading-mask:not([style*="display: none"])'))
}

function item(page, label) {
  return page.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })
}

export default async function (t) {
  const { page } = t
  await t.login()
  await openSettings(t)
  const count = item(page, '登录日志提醒条数').locator('input')
  assertEqual(await count.inputValue(), '50', 'stored threshold shown')
  await count.fill('1')
  await count.press('Tab')
  await item(page, '顶部显示用户昵称').locator('.el-switch').click()
  await page.getByRole('button', { name: '保存设置' }).click()
  await t.confirmBox('确定要保存相关参数数据吗？')
  await t.toast('相关参数保存成功！')
  await page.locator('.navbar .user-name', { hasText: '管理员' }).waitFor()

  // A new login: the reminder leads to the login-log page.
  await page.goto(t.base + '/index')
  await t.login()
  const box = t.messageBox('当前登陆日志已超过 1 条（现有 ')
  await box.waitFor()
  assert((await box.textContent()).includes('条），建议及时清理！'), 'reminder wording')
  await box.getByRole('button', { name: '前去处理' }).click()
  await page.waitForURL((u) => u.pathname === '/system/logininfor')

  // Values read back as saved.
  await openSettings(t)
  assertEqual(await item(page, '登录日志提醒条数').locator('input').inputValue(), '1', 'threshold kept')
  assert(await item(page, '顶部显示用户昵称').locator('.el-switch.is-checked').count(), 'nick name switch kept')
  // The reminder comes once per login: back on the home page nothing is asked again.
  await page.locator('.sidebar .el-menu-item', { hasText: '首页' }).click()
  await page.locator('.dashboard, .index-background').first().waitFor()
  assertEqual(await t.messageBox('当前登陆日志已超过').count(), 0, 'no second reminder')
}
