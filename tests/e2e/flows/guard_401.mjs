// The request wrapper's two guards as a user meets them: a second identical submit within a
// second never leaves the page, and a login taken over elsewhere leads to the re-login dialog.
import { assertEqual, ADMIN } from '../harness.mjs'
import { row } from './users.mjs'

export default async function (t) {
  const { page } = t
  await t.login()
  await t.openMenu('系统管理', '用户管理')
  await page.waitForURL((u) => u.pathname === '/system/user')
  await row(page, 'admin').waitFor()

  const posts = []
  page.on('request', (r) => { if (r.method() === 'POST' && r.url().endsWith('/api/system/user')) posts.push(r) })
  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增用户')
  await dlg.locator('input[placeholder="请输入用户账号"]').fill('zhouba')
  await dlg.locator('input[placeholder="请输入用户昵称"]').fill('周八')
  await dlg.locator('input[placeholder="请输入用户密码"]').fill('secret123')
  // Two clicks in one go, faster than the button can turn busy.
  await dlg.evaluate((el) => {
    const button = [...el.querySelectorAll('button')].find((b) => b.textContent.includes('确 定'))
    button.click()
    button.click()
  })
  await t.toast('数据正在处理，请勿重复提交')
  await t.toast('新增成功')
  await row(page, 'zhouba').waitFor()
  assertEqual(posts.length, 1, 'one request sent')
  await t.noToast('失败，该用户名已经存在')
  assertEqual(await page.locator('.el-table__row', { hasText: 'zhouba' }).count(), 1, 'one user created')

  // Someone logs in elsewhere: this page's token is no longer the current one.
  const other = await t.api('/login', { method: 'POST', body: { username: ADMIN.username, password: ADMIN.password, code: '', uuid: '' } })
  assertEqual(other.code, 200, 'second login')
  const search = page.locator('.query-form').getByRole('button', { name: '搜索' })
  // Two refusals at once still make one dialog.
  await search.evaluate((b) => { b.click(); b.click() })
  const box = t.messageBox('登录状态已过期，您可以继续留在该页面，或者重新登录')
  await box.waitFor()
  assertEqual(await box.locator('.el-message-box__title').innerText(), '系统提示', 'dialog title')
  assertEqual(await page.locator('.el-message-box:visible').count(), 1, 'one dialog for several refusals')
  // "取消" keeps the page as it is.
  await box.getByRole('button', { name: '取消' }).click()
  await box.waitFor({ state: 'hidden' })
  assertEqual(new URL(page.url()).pathname, '/system/user', 'stayed on the page')
  await search.click()
  await box.waitFor()
  await box.getByRole('button', { name: '重新登录' }).click()
  await page.waitForURL((u) => u.pathname === '/login')
  await t.login()
}
