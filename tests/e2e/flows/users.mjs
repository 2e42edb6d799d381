// A user's life on the user page: created, edited, disabled (and so refused at the login),
// deleted.
import { assertEqual } from '../harness.mjs'

export function row(page, name) {
  return page.locator('.el-table__body-wrapper tr.el-table__row', { has: page.locator('td', { hasText: new RegExp('^' + name + '$') }) })
}


export async function createUser(t, { userName, nickName, password, phone, role }) {
  const { page } = t
  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增用户')
  await dlg.waitFor()
  await dlg.locator('input[placeholder="请输入用户账号"]').fill(userName)
  await dlg.locator('input[placeholder="请输入用户昵称"]').fill(nickName)
  await dlg.locator('input[placeholder="请输入用户密码"]').fill(password)
  if (phone) await dlg.locator('input[placeholder="请输入手机号码"]').fill(phone)
  if (role) {
    await dlg.locator('.el-select', { hasText: '请选择角色' }).click()
    await page.locator('.el-select-dropdown__item:visible', { hasText: role }).click()
    await page.keyboard.press('Escape')
  }
  await dlg.getByRole('button', { name: '确 定' }).click()
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  await row(page, userName).waitFor()
}

export default async function (t) {
  const { page } = t
  await t.login()
  await t.openMenu('系统管理', '用户管理')
  await page.waitForURL((u) => u.pathname === '/system/user')
  await row(page, 'admin').waitFor()

  await createUser(t, { userName: 'zhangsan', nickName: '张三', password: 'secret123', phone: '13800000001' })
  await createUser(t, { userName: 'lisi', nickName: '李四', password: 'secret456' })
  // A name that exists is refused in the server's words.
  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dup = t.dialog('新增用户')
  await dup.locator('input[placeholder="请输入用户账号"]').fill('lisi')
  await dup.locator('input[placeholder="请输入用户昵称"]').fill('又一个李四')
  await dup.locator('input[placeholder="请输入用户密码"]').fill('secret789')
  await dup.getByRole('button', { name: '确 定' }).click()
  await t.toast('新增用户 lisi 失败，该用户名已经存在！')
  await dup.getByRole('button', { name: '取 消' }).click()
  await dup.waitFor({ state: 'hidden' })

  // Edit: the form comes back filled, the new nick name is listed.
  await row(page, 'zhangsan').getByRole('button', { name: '修改' }).click()
  const edit = t.dialog('修改用户')
  const nick = edit.locator('input[placeholder="请输入用户昵称"]')
  await page.waitForFunction(() => [...document.querySelectorAll('.el-dialog input')].some((i) => i.value === 'zhangsan'))
  assertEqual(await nick.inputValue(), '张三', 'stored nick name loaded')
  await nick.fill('张三丰')
  await edit.getByRole('button', { name: '确 定' }).click()
  await t.toast('修改成功')
  await row(page, 'zhangsan').locator('td', { hasText: '张三丰' }).waitFor()
  await t.closeToasts()
  await t.shot('user-list')

  // Disable: after the confirmation the switch is off and the login is refused.
  const sw = row(page, 'zhangsan').locator('.el-switch')
  await sw.click()
  await t.confirmBox('确认要停用用户“zhangsan”吗？')
  await t.toast('停用成功')
  await page.waitForFunction(() => {
    const r = [...document.querySelectorAll('.el-table__body-wrapper tr.el-table__row')].find((tr) => tr.textContent.includes('zhangsan'))
    return r && !r.querySelector('.el-switch').classList.contains('is-checked')
  })
  const refused = await t.api('/login', { method: 'POST', body: { username: 'zhangsan', password: 'secret123', code: '', uuid: '' } })
  assertEqual(refused.msg, '用户不存在或被禁用', 'a disabled user cannot log in')

  // Delete asks first; afterwards the row is gone.
  await row(page, 'zhangsan').getByRole('button', { name: '删除' }).click()
  await t.confirmBox('确定删除用户“zhangsan”吗？删除后不能恢复。')
  await t.toast('删除成功')
  await row(page, 'zhangsan').waitFor({ state: 'detached' })
  await row(page, 'lisi').waitFor()
}
