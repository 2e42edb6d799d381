// Every picture a user chooses goes out as a file upload and comes back on the page: the home
// background in the settings, the avatar in the user dialog and in the profile. With no picture
// of one's own the home page shows the built-in one.
import fs from 'node:fs'
import path from 'node:path'
import { assert } from '../harness.mjs'

// A 2×2 PNG.
const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg=='

function item(page, label) {
  return page.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })
}

// Waits until the <img> shows a picture of the upload folder that the browser could decode.
async function showsUploaded(img) {
  await img.evaluate((el) => new Promise((resolve) => {
    const ok = () => el.src.includes('/upFiles/') && el.complete && el.naturalWidth > 0
    const timer = setInterval(() => ok() && (clearInterval(timer), resolve()), 50)
  }))
}

// The URL of the home page's background once its picture has loaded.
async function homeBackground(page) {
  const box = page.locator('.index-background')
  await box.waitFor()
  return box.evaluate((el) => new Promise((resolve, reject) => {
    const css = getComputedStyle(el).backgroundImage
    const m = /^url\("(.*)"\)$/.exec(css)
    if (!m) return reject(new Error('no background picture: ' + css))
    const img = new Image()
    img.onload = () => resolve(m[1])
    img.onerror = () => reject(new Error('picture does not load: ' + m[1].slice(0, 80)))
    img.src = m[1]
  }))
}

export default async function (t) {
  const { page } = t
  const picture = path.join(t.tempDir, 'picture.png')
  fs.writeFileSync(picture, Buffer.from(PNG, 'base64'))
  await t.login()

  // Settings: the home page shows the built-in picture, then the uploaded one.
  await t.openMenu('系统管理', '系统设置')
  await page.waitForURL((u) => u.pathname === '/system/others')
  await page.locator('.settings-form').waitFor()
  await item(page, '首页显示背景图片').locator('.el-switch').click()
  await page.getByRole('button', { name: '保存设置' }).click()
  await t.confirmBox('确定要保存相关参数数据吗？')
  await t.toast('相关参数保存成功！')
  await page.locator('.tags-view .tag', { hasText: '首页' }).click()
  const builtin = await homeBackground(page)
  assert(!builtin.includes('/upFiles/'), 'the built-in picture without one of ours')

  await page.locator('.tags-view .tag', { hasText: '系统设置' }).click()
  await page.locator('.settings-form').waitFor()
  await page.locator('.picture input[type=file]').setInputFiles(picture)
  await t.toast('背景图片上传成功')
  await showsUploaded(page.locator('.picture img.preview'))
  await t.closeToasts()
  await page.getByRole('button', { name: '保存设置' }).click()
  await t.confirmBox('确定要保存相关参数数据吗？')
  await t.toast('相关参数保存成功！')
  await page.locator('.tags-view .tag', { hasText: '首页' }).click()
  assert((await homeBackground(page)).includes('/upFiles/'), 'the uploaded picture on the home page')

  // The user dialog's avatar.
  await t.openMenu('系统管理', '用户管理')
  await page.waitForURL((u) => u.pathname === '/system/user')
  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增用户')
  await dlg.waitFor()
  await dlg.locator('input[type=file]').setInputFiles(picture)
  await showsUploaded(dlg.locator('img.avatar'))
  await dlg.getByRole('button', { name: '取 消' }).click()
  await dlg.waitFor({ state: 'hidden' })

  // The profile's avatar.
  await page.locator('.navbar .user').click()
  await page.locator('.el-dropdown-menu__item', { hasText: '个人中心' }).click()
  await page.waitForURL((u) => u.pathname.startsWith('/user/profile'))
  await page.locator('.profile-avatar input[type=file]').setInputFiles(picture)
  await t.toast('头像修改成功')
  await showsUploaded(page.locator('.profile-avatar img'))
}
