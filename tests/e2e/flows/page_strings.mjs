// A user who holds only the role page's strings uses its user-grant page in full (its lists of
// users are guarded by the page's own string), and is refused the administrator's role.
import { assertEqual } from '../harness.mjs'

export default async function (t) {
  const { page } = t
  // The accounts, made as a second client would make them.
  const login = await t.api('/login', { method: 'POST', body: { username: 'admin', password: 'admin123', code: '', uuid: '' } })
  const token = login.token
  const menus = [4, 402, 40201, 40206]  // 系统管理, 角色管理, 角色查询, 分配用户
  await t.api('/system/role', { method: 'POST', token, body: { roleName: '分配员', roleSort: 5, status: '0', menuIds: menus } })
  await t.api('/system/role', { method: 'POST', token, body: { roleName: '目标', roleSort: 6, status: '0', menuIds: [] } })
  const roles = await (await fetch(t.base + '/api/system/role/list?pageNum=1&pageSize=50', { headers: { Authorization: 'Bearer ' + token } })).json()
  const granter = roles.rows.find((r) => r.roleName === '分配员').roleId
  for (const [userName, roleIds] of [['fenpei', [granter]], ['xinren', []]]) {
    const made = await t.api('/system/user', { method: 'POST', token, body: { userName, nickName: userName, password: 'secret12', roleIds } })
    assertEqual(made.code, 200, 'user ' + userName)
  }

  await t.login({ username: 'fenpei', password: 'secret12' })
  await t.openMenu('系统管理', '角色管理')
  await page.waitForURL((u) => u.pathname === '/system/role')
  await page.locator('.el-table__row', { hasText: '目标' }).getByRole('button', { name: '分配用户' }).click()
  await page.waitForURL((u) => u.pathname.startsWith('/system/role-auth/user/'))
  await page.locator('.el-table__empty-text').first().waitFor()
  await page.locator('.toolbar').getByRole('button', { name: '添加用户' }).click()
  const dlg = t.dialog('选择用户')
  await dlg.locator('.el-table__row', { hasText: 'xinren' }).click()
  await dlg.getByRole('button', { name: '确 定' }).click()
  await t.toast('授权成功')
  await page.locator('.page-card .el-table__row', { hasText: 'xinren' }).waitFor()
  await t.noToast('权限不足')

  // The administrator's role keeps its members.
  await page.locator('.toolbar').getByRole('button', { name: '关闭' }).click()
  await page.waitForURL((u) => u.pathname === '/system/role')
  await page.locator('.el-table__row', { hasText: '超级管理员' }).getByRole('button', { name: '分配用户' }).click()
  const admin = page.locator('.page-card .el-table__row', { hasText: 'admin' })
  await admin.waitFor()
  await admin.getByRole('button', { name: '取消授权' }).click()
  await t.confirmBox('确认要取消用户“admin”的角色吗？')
  await t.toast('只有超级管理员本人可以修改超级管理员的账号！')
  await page.reload()
  await page.locator('#startup-overlay').waitFor({ state: 'detached' })
}
