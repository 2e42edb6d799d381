// The records under a contract, each kind through its own tab and dialog: added with the
// proposed number, edited, exported and deleted; a payment over what is still unpaid refused in
// the server's words; an amendment of the amount seen in the contract list.
import fs from 'node:fs'
import path from 'node:path'
import { assert, assertEqual } from '../harness.mjs'

const HTBH = 'HT-E2E-0001'

// Each kind: its tab, dialog noun, number prefix, the fields of a new record, the field edited,
// and the title of the first exported column after the contract number.
const KINDS = [
  { key: 'payment', tab: '收付款', noun: '收付款记录', prefix: 'SF-', add: { 收付日期: '2026-03-01', 实际金额: '100', 备注: '首付款' }, edit: ['备注', '首付款（已开票）'], header: '收付编号', exportChoice: '导出全部' },
  { key: 'execution', tab: '执行情况', noun: '执行情况', add: { 执行日期: '2026-03-05', 执行进度: '已到货', 执行情况说明: '设备已送达' }, edit: ['执行进度', '已验收'], header: '执行日期', exportChoice: '导出选中行' },
  { key: 'amendment', tab: '变更', noun: '合同变更', prefix: 'BG-', add: { 变更日期: '2026-03-08', 变更项目: '合同名称', 变更后: '办公设备采购合同（二期）' }, edit: ['变更说明', '增加二期'], header: '变更编号', exportChoice: '导出当前页' },
  { key: 'breach', tab: '违约', noun: '合同违约', prefix: 'WY-', add: { 对方当事人: '华东设备公司', 违约金额: '50', 违约原因: '延期交货' }, edit: ['处理结果', '已赔付'], header: '违约编号', exportChoice: '导出全部' },
  { key: 'claim', tab: '索赔', noun: '合同索赔', prefix: 'SP-', add: { 索赔日期: '2026-03-10', 索赔方式: '书面', 索赔金额: '80' }, edit: ['索赔原因', '质量问题'], header: '索赔编号', exportChoice: '导出全部' },
]

const pane = (page, key) => page.locator(`[data-test=records-${key}]`)
const rowsOf = (page, key) => pane(page, key).locator('.el-table__body-wrapper tr.el-table__row')
const field = (dlg, label) => dlg.locator('.el-form-item', { has: dlg.page().locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })

// Types a value into the form item as a person would: dates are typed and confirmed, the
// amendment's item is picked from its list.
async function fill(t, dlg, label, value) {
  const item = field(dlg, label)
  if (label === '变更项目') {
    await item.locator('.el-select').click()
    await t.page.locator('.el-select-dropdown__item:visible', { hasText: new RegExp('^' + value + '$') }).click()
    return
  }
  const input = item.locator('input, textarea').first()
  await input.fill(value)
  await input.press(/日期|时间/.test(label) ? 'Enter' : 'Tab')
}

async function openTab(t, kind) {
  await t.page.locator('[data-test=records] .el-tabs__item', { hasText: new RegExp('^' + kind.tab + '$') }).click()
  await pane(t.page, kind.key).waitFor()
}

async function openAdd(t, kind) {
  await pane(t.page, kind.key).locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增' + kind.noun)
  await dlg.waitFor()
  return dlg
}

async function save(t, dlg, toast) {
  await dlg.getByRole('button', { name: '确 定' }).click()
  await t.toast(toast)
  await dlg.waitFor({ state: 'hidden' })
  await t.closeToasts()
}

async function exportRecords(t, kind, choice) {
  await pane(t.page, kind.key).locator('.toolbar .el-dropdown', { hasText: '导出' }).click()
  const [download] = await Promise.all([
    t.page.waitForEvent('download'),
    t.page.locator('.el-dropdown-menu__item:visible', { hasText: choice }).click(),
  ])
  const file = path.join(t.tempDir, download.suggestedFilename())
  await download.saveAs(file)
  assertEqual(fs.readFileSync(file).subarray(0, 2).toString(), 'PK', kind.key + ' export is a workbook')
  await t.toast('文件下载已启动，请稍后在文件保存记录中查看')
  await t.closeToasts()
  return t.readWorkbook(file)
}

function contractRow(page, htbh) {
  return page.locator('.el-table__body-wrapper tr.el-table__row', { hasText: htbh })
}

export default async function (t) {
  const { page } = t
  const login = await t.api('/login', { method: 'POST', body: { username: 'admin', password: 'admin123', code: '', uuid: '' } })
  for (const [htbh, htmc, htje] of [[HTBH, '办公设备采购合同', 1000], ['HT-E2E-0002', '场地租赁合同', 500]]) {
    const made = await t.api('/files/contract/addContract', { method: 'POST', token: login.token, body: { htbh, htmc, htje, htjf: '槐屿科技', htyf: '华东设备公司', htqdrq: '2026-01-15' } })
    assertEqual(made.code, 200, 'contract ' + htbh + ' made: ' + made.msg)
  }
  // Records of the other contract must not show under the first.
  await t.api('/files/paymentHistory/addPaymentHistory', { method: 'POST', token: login.token, body: { htbh: 'HT-E2E-0002', sfbh: 'SF-OTHER-1', sjje: 10 } })
  // A clerk who may list contracts and add payments, nothing more.
  await t.api('/system/role', { method: 'POST', token: login.token, body: { roleName: '收款员', roleSort: 5, status: '0', menuIds: [1, 101, 10101, 10115] } })
  const roles = await (await fetch(t.base + '/api/system/role/list?pageNum=1&pageSize=50', { headers: { Authorization: 'Bearer ' + login.token } })).json()
  const clerkRole = roles.rows.find((r) => r.roleName === '收款员').roleId
  const clerk = await t.api('/system/user', { method: 'POST', token: login.token, body: { userName: 'shoukuan', nickName: '收款员', password: 'secret12', roleIds: [clerkRole] } })
  assertEqual(clerk.code, 200, 'clerk made: ' + clerk.msg)

  await t.login()
  await t.openMenu('合同管理', '合同档案')
  await page.waitForURL((u) => u.pathname === '/files/contract')
  await page.locator('[data-test=records] .el-empty').waitFor()
  await contractRow(page, HTBH).click()

  for (const kind of KINDS) {
    await openTab(t, kind)
    // Add: the number is proposed, the record listed under the contract.
    const dlg = await openAdd(t, kind)
    let number = ''
    if (kind.prefix) {
      const input = field(dlg, kind.header).locator('input')
      await page.waitForFunction((el) => el.value !== '', await input.elementHandle())
      number = await input.inputValue()
      assert(number.startsWith(kind.prefix), `${kind.key} number proposed: ${number}`)
    }
    for (const [label, value] of Object.entries(kind.add)) await fill(t, dlg, label, value)
    if (kind.key === 'amendment') {
      assertEqual(await field(dlg, '变更前').locator('input').inputValue(), '办公设备采购合同', 'before-value from the contract')
      await t.shot('contract-record-dialog')
    }
    await save(t, dlg, '新增成功')
    await rowsOf(page, kind.key).first().waitFor()
    assertEqual(await rowsOf(page, kind.key).count(), 1, kind.key + ': only this contract\'s record')

    // Edit: the form comes back filled; the change is listed.
    await rowsOf(page, kind.key).first().getByRole('button', { name: '修改' }).click()
    const edit = t.dialog('修改' + kind.noun)
    await edit.waitFor()
    if (number) await page.waitForFunction((n) => [...document.querySelectorAll('.el-dialog input')].some((i) => i.value === n), number)
    await fill(t, edit, kind.edit[0], kind.edit[1])
    await save(t, edit, '修改成功')
    await rowsOf(page, kind.key).first().locator('td', { hasText: kind.edit[1] }).waitFor()

    // Export: a real workbook of this contract's record.
    if (kind.exportChoice === '导出选中行') await rowsOf(page, kind.key).first().locator('.el-checkbox').click()
    const sheet = await exportRecords(t, kind, kind.exportChoice)
    assertEqual(sheet[0][0], '合同编号', kind.key + ' export header')
    assertEqual(sheet[0][1], kind.header, kind.key + ' export second column')
    assertEqual(sheet.length, 2, kind.key + ' export holds the one record')
    assertEqual(sheet[1][0], HTBH, kind.key + ' exported record')
    if (kind.exportChoice === '导出选中行') await rowsOf(page, kind.key).first().locator('.el-checkbox').click()
    await t.closeToasts()
  }

  // Payments: the paid sum and what remains; over the remainder the server refuses.
  await openTab(t, KINDS[0])
  const sum = pane(page, 'payment').locator('[data-test=paid-sum]')
  await sum.locator('span', { hasText: '已收(已付) 100.00' }).waitFor()
  await sum.locator('span', { hasText: '未收(未付) 900.00' }).waitFor()
  let dlg = await openAdd(t, KINDS[0])
  await fill(t, dlg, '收付日期', '2026-04-01')
  await fill(t, dlg, '实际金额', '900.01')
  await dlg.locator('[data-test=dialog-remaining]', { hasText: '900.00' }).waitFor()
  await dlg.getByRole('button', { name: '确 定' }).click()
  const refusal = '新增收付款记录失败！实际金额不能超过未收(未付)金额，未收(未付)金额为：900.00'
  await t.toast(refusal)
  await dlg.locator('[data-test=refusal]', { hasText: refusal }).waitFor()
  await t.closeToasts()
  await t.shot('contract-record-refused')
  // Exactly the remainder passes.
  await fill(t, dlg, '实际金额', '900')
  await save(t, dlg, '新增成功')
  await sum.locator('span', { hasText: '未收(未付) 0.00' }).waitFor()
  assertEqual(await rowsOf(page, 'payment').count(), 2, 'two payments')

  // An amendment of the amount: the contract list shows the new amount, the remainder grows.
  await openTab(t, KINDS[2])
  dlg = await openAdd(t, KINDS[2])
  await fill(t, dlg, '变更日期', '2026-04-02')
  await fill(t, dlg, '变更项目', '合同金额')
  assertEqual(await field(dlg, '变更前').locator('input').inputValue(), '1000', 'the amount before')
  await fill(t, dlg, '变更后', '1500')
  await save(t, dlg, '新增成功')
  await contractRow(page, HTBH).locator('td', { hasText: /^1,500\.00$/ }).waitFor()
  await contractRow(page, HTBH).locator('td', { hasText: '办公设备采购合同（二期）' }).waitFor()
  await openTab(t, KINDS[0])
  await sum.locator('span', { hasText: '合同金额 1,500.00' }).waitFor()
  await sum.locator('span', { hasText: '未收(未付) 500.00' }).waitFor()
  await t.closeToasts()
  await t.shot('contract-records')

  // Delete asks first, then the record is gone; each kind on its own.
  for (const kind of KINDS) {
    await openTab(t, kind)
    const before = await rowsOf(page, kind.key).count()
    await rowsOf(page, kind.key).first().getByRole('button', { name: '删除' }).click()
    // named by its number, or an execution record by its day
    const name = (await rowsOf(page, kind.key).first().locator('td').nth(1).innerText()).trim()
    await t.confirmBox(`确定删除${kind.noun}“${name}”吗？删除后不能恢复。`)
    await t.toast('删除成功')
    await t.closeToasts()
    await page.waitForFunction(([key, n]) => document.querySelectorAll(`[data-test=records-${key}] .el-table__body-wrapper tr.el-table__row`).length === n, [kind.key, before - 1])
  }
  await openTab(t, KINDS[0])
  await sum.locator('span', { hasText: '已收(已付) 900.00' }).waitFor()
  // The other contract shows its own payment, untouched.
  await contractRow(page, 'HT-E2E-0002').click()
  await rowsOf(page, 'payment').locator('td', { hasText: 'SF-OTHER-1' }).waitFor()
  assertEqual(await rowsOf(page, 'payment').count(), 1, 'the other contract keeps its payment')
  await sum.locator('span', { hasText: '未收(未付) 490.00' }).waitFor()

  // The clerk sees only the actions granted: adding a payment, no edit, delete or export, and
  // nothing to change on the other kinds.
  await t.login({ username: 'shoukuan', password: 'secret12' })
  await t.openMenu('合同管理', '合同档案')
  await contractRow(page, HTBH).click()
  const toolbar = pane(page, 'payment').locator('.toolbar')
  await toolbar.getByRole('button', { name: '新增' }).waitFor()
  for (const name of ['修改', '删除', '导出']) assertEqual(await toolbar.getByRole('button', { name }).count(), 0, 'clerk has no ' + name)
  await rowsOf(page, 'payment').first().waitFor()
  assertEqual(await rowsOf(page, 'payment').getByRole('button', { name: '修改' }).count(), 0, 'no edit in the rows')
  await openTab(t, KINDS[2])
  assertEqual(await pane(page, 'amendment').locator('.toolbar').getByRole('button', { name: '新增' }).count(), 0, 'no amendment add')
  await openTab(t, KINDS[0])
  const add = await openAdd(t, KINDS[0])
  await fill(t, add, '收付日期', '2026-05-01')
  await fill(t, add, '实际金额', '500')
  await save(t, add, '新增成功')
  await sum.locator('span', { hasText: '未收(未付) 100.00' }).waitFor()
}
