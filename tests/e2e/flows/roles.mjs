// A role holding a few menus, granted to a new user, decides what that user finds: only the
// granted pages in the side bar, only the granted buttons on them.
import { assert, assertEqual } from '../harness.mjs'
import { createUser, row } from './users.mjs'

let page
async function treeNode(dlg, label) {
  return dlg.locator('.el-tree-node__content', { has: page.locator('.el-tree-node__label', { hasText: new RegExp('^' + label + '$') }) }).first()
}

export default async function (t) {
  page = t.page
  await t.login()
  await t.openMenu('系统管理', '角色管理')
  await page.waitForURL((u) => u.pathname === '/system/role')
  await page.locator('.el-table__row', { hasText: '超级管理员' }).waitFor()
  // The administrator's role offers no delete, alone or among the selected.
  const adminRow = page.locator('.el-table__row', { hasText: '超级管理员' })
  assertEqual(await adminRow.getByRole('button', { name: '删除' }).count(), 0, 'no delete on role 1')
  await adminRow.locator('.el-checkbox').click()
  assert(await page.locator('.toolbar').getByRole('button', { name: '删除' }).isDisabled(), 'no delete of a selection with role 1')
  await adminRow.locator('.el-checkbox').click()

  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增角色')
  await dlg.locator('input[placeholder="请输入角色名称"]').fill('日志审计员')
  await (await treeNode(dlg, '系统管理')).locator('.el-tree-node__expand-icon').click()
  await (await treeNode(dlg, '登录日志')).locator('.el-checkbox').click()
  await (await treeNode(dlg, '关于软件')).locator('.el-checkbox').click()
  // The picture shows the tree from its top, where the half-checked directory is.
  await dlg.locator('.menu-tree').evaluate((el) => { el.scrollTop = 0 })
  await t.shot('role-editor')
  // Checking a page checks its buttons; its directory shows half checked.
  await (await treeNode(dlg, '登录日志')).locator('.el-tree-node__expand-icon').click()
  assert(await (await treeNode(dlg, '登录日志导出')).locator('.el-checkbox.is-checked').count(), 'buttons follow their page')
  assert(await (await treeNode(dlg, '系统管理')).locator('.el-checkbox__input.is-indeterminate').count(), 'directory half checked')
  await dlg.getByRole('button', { name: '确 定' }).click()
  await t.toast('新增成功')
  await page.locator('.el-table__row', { hasText: '日志审计员' }).waitFor()

  // The editor shows the stored grants again.
  await page.locator('.el-table__row', { hasText: '日志审计员' }).getByRole('button', { name: '修改' }).click()
  const again = t.dialog('修改角色')
  await page.waitForFunction(() => [...document.querySelectorAll('.el-dialog input')].some((i) => i.value === '日志审计员'))
  await (await treeNode(again, '系统管理')).locator('.el-tree-node__expand-icon').click()
  await (await treeNode(again, '关于软件')).locator('.el-checkbox.is-checked').waitFor()
  assertEqual(await (await treeNode(again, '用户管理')).locator('.el-checkbox.is-checked').count(), 0, 'ungranted page unchecked')
  await again.getByRole('button', { name: '取 消' }).click()

  await t.openMenu('系统管理', '用户管理')
  await page.waitForURL((u) => u.pathname === '/system/user')
  await row(page, 'admin').waitFor()
  await createUser(t, { userName: 'wangwu', nickName: '王五', password: 'audit2024', role: '日志审计员' })
  await row(page, 'wangwu').waitFor()

  // The new user sees only what the role grants.
  await page.locator('.navbar .user').click()
  await page.locator('.el-dropdown-menu__item', { hasText: '退出登录' }).click()
  await t.confirmBox('确定注销并退出合同系统吗？')
  await page.waitForURL((u) => u.pathname === '/login')
  await t.login({ username: 'wangwu', password: 'audit2024' })
  const dirs = await page.locator('.sidebar .side-menu > .el-sub-menu > .el-sub-menu__title .menu-title').allTextContents()
  assertEqual(dirs.join(','), '系统管理', 'only the granted directory')
  await t.openMenu('系统管理', '登录日志')
  await page.waitForURL((u) => u.pathname === '/system/logininfor')
  const entries = await page.locator('.sidebar .el-sub-menu .el-menu-item .menu-title').allTextContents()
  assertEqual(entries.join(','), '登录日志,关于软件', 'only the granted pages')
  await page.locator('.el-table__row', { hasText: 'wangwu' }).first().waitFor()
  await page.locator('.toolbar .el-dropdown', { hasText: '导出' }).waitFor()
  await page.locator('.toolbar').getByRole('button', { name: '删除' }).waitFor()

  // Pages outside the grants are not there for this user.
  await page.goto(t.base + '/index')
  await t.login({ username: 'wangwu', password: 'audit2024' })
  await page.evaluate(() => window.history.pushState({}, '', '/system/user'))
  await page.evaluate(() => window.dispatchEvent(new PopStateEvent('popstate')))
  await page.getByText('找不到您要访问的页面').waitFor()
}
