// The contract list follows its column layout: a column hidden, one renamed, one moved; and a
// user whose strings were taken away is told so before the action.
import { execFileSync } from 'node:child_process'
import path from 'node:path'
import { assertEqual } from '../harness.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const headers = (page) => page.locator('.contract-table .el-table__header-wrapper th .cell').allInnerTexts()

export default async function (t) {
  const { page } = t
  const login = await t.api('/login', { method: 'POST', body: { username: 'admin', password: 'admin123', code: '', uuid: '' } })
  const token = login.token
  await t.api('/files/contract/addContract', { method: 'POST', token, body: { htbh: 'HT-L-0001', htmc: '绿化养护合同', htzt: '执行中', sfklx: '付款', htje: '500', htjf: '本公司', htyf: '园林公司' } })

  // A user granted the page and the add button, whose add string is then taken away.
  const menus = [1, 101, 10101, 10102]
  await t.api('/system/role', { method: 'POST', token, body: { roleName: '录入员', roleSort: 5, status: '0', menuIds: menus } })
  const roles = await (await fetch(t.base + '/api/system/role/list?pageNum=1&pageSize=50', { headers: { Authorization: 'Bearer ' + token } })).json()
  const role = roles.rows.find((r) => r.roleName === '录入员')
  await t.api('/system/user', { method: 'POST', token, body: { userName: 'luru', nickName: '录入员', password: 'secret12', roleIds: [role.roleId] } })

  await t.login()
  await openContracts(t)
  await contractRow(page, 'HT-L-0001').waitFor()
  assertEqual((await headers(page)).slice(1, 4).join(','), '合同编号,合同名称,合同分类', 'the seed layout')

  await page.locator('.toolbar').getByRole('button', { name: '列设置' }).click()
  const dlg = t.dialog('列表显示设置')
  await dlg.locator('.el-table__row').first().waitFor()
  await dlg.locator('.el-table__row', { hasText: 'htfl' }).locator('.el-checkbox').click()
  const name = dlg.getByRole('textbox', { name: '显示名称 htmc' })
  await name.fill('项目名称')
  await name.press('Enter')
  await t.toast('显示名称已修改')
  await dlg.getByRole('button', { name: '下移 htbh' }).click()
  await page.waitForFunction(() => document.querySelector('.layout-table .el-table__row .field-key')?.textContent.trim() === 'htmc')
  await t.shot('contract-layout')
  await dlg.getByRole('button', { name: '完 成' }).click()
  await dlg.waitFor({ state: 'hidden' })
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-table .el-table__header-wrapper th .cell')][1]?.textContent.trim() === '项目名称')
  const now = await headers(page)
  assertEqual(now.slice(1, 4).join(','), '项目名称,合同编号,收付类型', 'renamed, moved and hidden')
  // The layout is the server's: a new visit shows it too.
  await page.reload()
  await page.locator('#startup-overlay').waitFor({ state: 'detached' })

  await t.login({ username: 'luru', password: 'secret12' })
  await openContracts(t)
  await contractRow(page, 'HT-L-0001').waitFor()
  assertEqual(await page.locator('.toolbar').getByRole('button', { name: '删除', exact: true }).count(), 0, 'no delete button without its string')
  // The add string is taken away while the user is on the page (one session at a time: the
  // grant changes in the database, as an administrator's would).
  execFileSync('/usr/bin/python3', ['-c', 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("DELETE FROM sys_role_menu WHERE role_id = ? AND menu_id = 10102", (int(sys.argv[2]),)); c.commit()',
    path.join(t.tempDir, 'cvcontract.db'), String(role.roleId)])
  await page.locator('.toolbar').getByRole('button', { name: '新增', exact: true }).click()
  await t.toast('您没有权限操作该功能！请联系管理员进行授权。')
  assertEqual(await t.dialog('新增合同').isVisible(), false, 'no dialog')
  // Opening a contract for edit asks for the edit string the user never had.
  await t.closeToasts()
  await contractRow(page, 'HT-L-0001').dblclick()
  await t.toast('您没有权限操作该功能！请联系管理员进行授权。')
}
