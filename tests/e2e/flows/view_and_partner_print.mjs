// A clerk who holds, with the two pages, only "files:contract:view" on contracts and the list and
// "files:partnerManagement:print" on partners: the contract opens read-only with its attachment
// to download, and the partner list prints through the print preview.
import fs from 'node:fs'
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, uploadAttachment } from '../fixtures.mjs'
import { openPrint, closePrint, sheetHeaders } from '../report_steps.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const HTBH = 'HT-VIEW-0001'
const SCAN = '%PDF-1.4 signed scan'

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  const url = await uploadAttachment(t, token, '签字扫描件.pdf', SCAN)
  await addContract(t, token, { htbh: HTBH, htmc: '仓储服务合同', htje: '12345.6', htjf: '本公司', htyf: '远东物流', htqdrq: '2026-06-01', htsfgd: true, fileList: [{ url }] })
  for (const [dwbh, dwmc, lxr] of [['DW-000001', '远东物流有限公司', '李经理'], ['DW-000002', '华东建设有限公司', '王工']]) {
    const res = await t.api('/files/partnerManagement/addPartner', { method: 'POST', token, body: { dwbh, dwmc, lxr } })
    assertEqual(res.code, 200, 'partner ' + dwbh + ': ' + res.msg)
  }
  const role = await t.api('/system/role', { method: 'POST', token, body: { roleName: '查阅员', roleSort: 6, status: '0', menuIds: [1, 101, 10110, 102, 10201, 10207] } })
  assertEqual(role.code, 200, 'role: ' + role.msg)
  const roles = await (await fetch(t.base + '/api/system/role/list?pageNum=1&pageSize=50', { headers: { Authorization: 'Bearer ' + token } })).json()
  const roleId = roles.rows.find((r) => r.roleName === '查阅员').roleId
  const user = await t.api('/system/user', { method: 'POST', token, body: { userName: 'chayue', nickName: '查阅员', password: 'secret12', roleIds: [roleId] } })
  assertEqual(user.code, 200, 'user: ' + user.msg)

  await t.login({ username: 'chayue', password: 'secret12' })
  await openContracts(t)
  const row = contractRow(page, HTBH)
  await row.waitFor()
  assertEqual(await row.getByRole('button', { name: '修改' }).count(), 0, 'no edit for the clerk')

  await row.getByRole('button', { name: '查看' }).click()
  const dlg = t.dialog('查看合同')
  await dlg.waitFor()
  const input = (label) => dlg.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) }).locator('input').first()
  await page.waitForFunction((htbh) => [...document.querySelectorAll('.contract-dialog input')].some((i) => i.value === htbh), HTBH)
  assertEqual(await input('合同名称').inputValue(), '仓储服务合同', 'the stored name')
  assertEqual(await input('合同金额').inputValue(), '12,345.60', 'the amount as the lists show it')
  const editable = await dlg.locator('.contract-form').evaluate((form) =>
    [...form.querySelectorAll('input, textarea, button')].filter((e) => !e.disabled && e.type !== 'hidden').map((e) => e.outerHTML.slice(0, 80)))
  assertEqual(editable.join('\n'), '', 'every field disabled')
  assertEqual(await dlg.getByRole('button', { name: '保 存' }).count(), 0, 'nothing to save')
  assertEqual(await dlg.getByRole('button', { name: '上传附件' }).count(), 0, 'nothing to upload')
  assertEqual(await dlg.getByRole('button', { name: /^移除附件/ }).count(), 0, 'nothing to remove')
  await t.shot('contract-view')

  // The attachment under the name it was given, downloaded from its stored file.
  const link = dlg.locator('.attachment-list a', { hasText: '签字扫描件.pdf' })
  assertEqual(await link.innerText(), '签字扫描件.pdf', 'the chosen name')
  const [download] = await Promise.all([page.waitForEvent('download'), link.click()])
  assertEqual(download.suggestedFilename(), '签字扫描件.pdf', 'saved under the chosen name')
  assertEqual(fs.readFileSync(await download.path(), 'utf8'), SCAN, 'the stored file')
  await dlg.getByRole('button', { name: '关 闭' }).click()
  await dlg.waitFor({ state: 'hidden' })

  // A double click shows the contract to whoever may only view it.
  await row.dblclick()
  await dlg.waitFor()
  await dlg.getByRole('button', { name: '关 闭' }).click()
  await dlg.waitFor({ state: 'hidden' })

  await t.openMenu('合同管理', '往来单位')
  await page.waitForURL((u) => u.pathname === '/files/partnerManagement')
  const partners = page.locator('.partner-page')
  await partners.locator('.el-table__row', { hasText: 'DW-000002' }).waitFor()
  const sheet = await openPrint(t, partners)
  await sheet.locator('.print-title', { hasText: '往来单位' }).waitFor()
  assertEqual((await sheetHeaders(sheet)).join(','), '序号,单位编号,单位名称,拼音简码,单位分类,联系人,联系电话,手机号码,联系地址', 'the partner columns')
  const printed = await sheet.locator('.print-sheet tbody').innerText()
  assert(printed.includes('远东物流有限公司') && printed.includes('华东建设有限公司') && printed.includes('李经理'), 'the partners: ' + printed)
  await sheet.locator('.print-foot', { hasText: '共 2 条' }).waitFor()
  // The clerk may not read the category tree: its refusal, shown on entering, is not the print's.
  await t.closeToasts()
  await t.shot('partner-print')
  await closePrint(t, sheet)
}
