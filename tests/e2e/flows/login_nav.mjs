// Logging in and finding one's way: a wrong password is refused in the server's words, the
// side bar is the menu tree of /getRouters, and leaving the main pages ends the login.
import { assert, assertEqual, ADMIN } from '../harness.mjs'

export default async function (t) {
  const { page } = t
  await t.gotoApp('/')
  await page.waitForURL((u) => u.pathname === '/login')
  await page.locator('.password input').fill('not-the-password')
  await page.locator('.login-form .submit').click()
  await t.toast('密码错误')
  assertEqual(new URL(page.url()).pathname, '/login', 'still on the login page')

  await page.locator('.password input').fill(ADMIN.password)
  await page.locator('.login-form .submit').click()
  await page.waitForURL((u) => u.pathname === '/index')

  // Directories of the menu tree, in menu order; hidden entries and the menu page stay out.
  const titles = await page.locator('.sidebar .side-menu > .el-sub-menu > .el-sub-menu__title .menu-title').allTextContents()
  assertEqual(titles.join(','), '合同管理,统计报表,基础资料,系统管理,数据维护', 'top-level directories')
  assertEqual(await page.locator('.sidebar', { hasText: '我的消息' }).count(), 0, 'hidden menu not shown')
  await t.openMenu('系统管理', '关于软件')
  await page.waitForURL((u) => u.pathname === '/system/about')
  await page.locator('.about', { hasText: '槐屿合同管理系统' }).waitFor()
  assertEqual(await page.locator('.sidebar .el-menu-item', { hasText: '菜单管理' }).count(), 0, 'menu administration never offered')
  assertEqual(await page.title(), '关于软件 - 槐屿合同管理系统', 'title follows the page')

  // Pages of areas still to come open without breaking the navigation.
  await t.openMenu('统计报表', '合同提醒')
  await page.waitForURL((u) => u.pathname === '/chart/contractremind')
  await page.getByText('合同提醒模块正在建设中').waitFor()
  await page.goto(t.base + '/index')
  await page.waitForURL((u) => u.pathname === '/login')

  // A reload starts at the login page; the wanted page is reached after the login.
  await page.goto(t.base + '/system/about')
  await page.waitForURL((u) => u.pathname === '/login')
  await page.locator('.password input').fill(ADMIN.password)
  await page.locator('.login-form .submit').click()
  await page.waitForURL((u) => u.pathname === '/system/about')

  await page.locator('.sidebar .el-menu-item', { hasText: '首页' }).click()
  await page.waitForURL((u) => u.pathname === '/index')
  await page.locator('.dashboard, .index-background').first().waitFor()
  await t.closeToasts()
  await t.shot('home')

  // The header's logout asks first, then ends the login.
  await page.locator('.navbar .user').click()
  await page.locator('.el-dropdown-menu__item', { hasText: '退出登录' }).click()
  await t.confirmBox('确定注销并退出合同系统吗？')
  await page.waitForURL((u) => u.pathname === '/login')

  // The side-bar logo leaves for the login page as well, ending that login too.
  await t.login()
  await page.locator('.sidebar .logo').click()
  await page.waitForURL((u) => u.pathname === '/login')
  assert(!(await page.locator('.sidebar').count()), 'left the main pages')
}
