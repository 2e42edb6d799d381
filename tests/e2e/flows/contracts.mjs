// A contract's life on the register: created with an attachment and picked values, found by
// keyword and by the filter dialog, renumbered, copied with its attachment, batch-updated,
// exported, deleted and imported again.
import fs from 'node:fs'
import path from 'node:path'
import { assert, assertEqual } from '../harness.mjs'

export function contractRow(page, text) {
  return page.locator('.contract-table .el-table__body-wrapper tr.el-table__row', { hasText: text })
}

export async function openContracts(t) {
  await t.openMenu('合同管理', '合同档案')
  await t.page.waitForURL((u) => u.pathname === '/files/contract')
  await t.page.locator('.contract-table').waitFor()
}

// Picks a value through the field's pick dialog.
async function pick(t, dlg, label, { search, value, tree }) {
  const item = dlg.locator('.el-form-item', { has: t.page.locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })
  await item.getByRole('button', { name: '选择' + label }).click()
  const chooser = t.dialog('选择' + label)
  await chooser.waitFor()
  if (search) {
    await chooser.locator('.choice-search input').fill(search)
    await chooser.getByRole('button', { name: '查询' }).click()
  }
  if (tree) await chooser.locator('.el-tree-node__content', { hasText: value }).click()
  else await chooser.locator('.el-table__row', { hasText: value }).click()
  await chooser.getByRole('button', { name: '确 定' }).click()
  await chooser.waitFor({ state: 'hidden' })
}

const field = (dlg, label) => dlg.locator('.el-form-item', { has: dlg.page().locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) }).locator('input, textarea').first()

export default async function (t) {
  const { page } = t
  const login = await t.api('/login', { method: 'POST', body: { username: 'admin', password: 'admin123', code: '', uuid: '' } })
  const token = login.token
  // The reference data and one contract the flow finds its way among.
  assertEqual((await t.api('/baseset/status/addStatus', { method: 'POST', token, body: { status: '执行中' } })).code, 200, 'status')
  assertEqual((await t.api('/baseset/contractCategory', { method: 'POST', token, body: { categoryName: '工程合同', pid: 0 } })).code, 200, 'category')
  assertEqual((await t.api('/files/partnerManagement/addPartner', { method: 'POST', token, body: { dwbh: 'DW001', dwmc: '华东建设有限公司', pyjm: 'HDJS', lxr: '王工' } })).code, 200, 'partner')
  assertEqual((await t.api('/files/contract/addContract', { method: 'POST', token, body: { htbh: 'HT-OLD-0001', htmc: '办公楼物业服务', htzt: '执行中', sfklx: '付款', htje: '8000', htjf: '本公司', htyf: '物业公司', htlrrq: '2026-01-05', lrr: 'admin' } })).code, 200, 'a contract')

  await t.login()
  await openContracts(t)
  await contractRow(page, 'HT-OLD-0001').waitFor()

  // New: the number is proposed for the day, values are picked, a file is attached.
  await page.locator('.toolbar').getByRole('button', { name: '新增', exact: true }).click()
  const dlg = t.dialog('新增合同')
  await dlg.waitFor()
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => /^HT-\d{8}-0001$/.test(i.value)))
  const number = await field(dlg, '合同编号').inputValue()
  await field(dlg, '合同名称').fill('滨江大桥施工合同')
  await pick(t, dlg, '合同分类', { value: '工程合同', tree: true })
  await pick(t, dlg, '合同状态', { value: '执行中' })
  await pick(t, dlg, '合同甲方', { search: '华东', value: '华东建设有限公司' })
  await field(dlg, '合同乙方').fill('市政工程处')
  await field(dlg, '合同金额').fill('1234567.8')
  await dlg.locator('.attachments input[type=file]').setInputFiles({ name: '施工图纸.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4 drawing') })
  await dlg.locator('.attachment-list li', { hasText: '施工图纸.pdf' }).waitFor()
  assertEqual(await field(dlg, '合同分类').inputValue(), '工程合同', 'category picked from the tree')
  assertEqual(await field(dlg, '合同甲方').inputValue(), '华东建设有限公司', 'partner picked')
  await t.shot('contract-dialog')
  await dlg.getByRole('button', { name: '保 存' }).click()
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  const created = contractRow(page, number)
  await created.locator('td', { hasText: '执行中' }).waitFor()
  await page.locator('.stats', { hasText: '合同 2 份' }).waitFor()

  // Keyword: number or name.
  await page.locator('input[placeholder="合同编号或合同名称"]').fill('物业')
  await page.locator('.query-form').getByRole('button', { name: '搜索' }).click()
  await created.waitFor({ state: 'detached' })
  await contractRow(page, 'HT-OLD-0001').waitFor()
  await page.locator('.query-form').getByRole('button', { name: '重置' }).click()
  await created.waitFor()

  // The filter dialog: party A contained, and an amount range.
  await page.locator('.query-form').getByRole('button', { name: '高级查询' }).click()
  const search = t.dialog('合同高级查询')
  await search.waitFor()
  await field(search, '合同甲方').fill('华东')
  await search.locator('input[placeholder="最小金额"]').fill('100000')
  await search.getByRole('button', { name: '查 询' }).click()
  await contractRow(page, 'HT-OLD-0001').waitFor({ state: 'detached' })
  await created.waitFor()
  await page.locator('.stats', { hasText: '合同 1 份' }).waitFor()
  await page.locator('.filter-note').getByText('已按高级查询条件筛选').waitFor()
  await page.locator('.query-form').getByRole('button', { name: '重置' }).click()
  await contractRow(page, 'HT-OLD-0001').waitFor()

  // Edit and renumber: the stored attachment is listed, the new number is listed.
  await created.getByRole('button', { name: '修改', exact: true }).click()
  const edit = t.dialog('修改合同')
  await edit.locator('.attachment-list li', { hasText: '施工图纸' }).waitFor()
  assertEqual(await field(edit, '合同名称').inputValue(), '滨江大桥施工合同', 'stored name loaded')
  await field(edit, '合同编号').fill('HT-BJ-0001')
  await field(edit, '合同乙方').fill('市政工程总公司')
  await edit.getByRole('button', { name: '保 存' }).click()
  await t.toast('修改成功')
  const renumbered = contractRow(page, 'HT-BJ-0001')
  await renumbered.locator('td', { hasText: '市政工程总公司' }).waitFor()

  // Copy as new: the attachment comes along and is recorded for the copy too.
  await renumbered.getByRole('button', { name: '复制', exact: true }).click()
  const copy = t.dialog('复制新增合同')
  await copy.locator('.attachment-list li', { hasText: '随复制保留' }).waitFor()
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => i.value === '滨江大桥施工合同'))
  await field(copy, '合同编号').fill('HT-BJ-0002')
  await field(copy, '合同名称').fill('滨江大桥施工合同（二期）')
  await copy.getByRole('button', { name: '保 存' }).click()
  await t.toast('新增成功')
  const copied = contractRow(page, 'HT-BJ-0002')
  await copied.waitFor()
  await copied.getByRole('button', { name: '修改', exact: true }).click()
  const again = t.dialog('修改合同')
  await again.locator('.attachment-list li', { hasText: '施工图纸' }).waitFor()
  await again.getByRole('button', { name: '取 消' }).click()
  await again.waitFor({ state: 'hidden' })

  // Batch update: the two new contracts archived at once.
  await renumbered.locator('.el-checkbox').first().click()
  await copied.locator('.el-checkbox').first().click()
  await page.locator('.toolbar').getByRole('button', { name: '批量修改' }).click()
  const batch = t.dialog('批量修改')
  await batch.getByText('将修改选中的 2 份合同').waitFor()
  await batch.locator('.el-select').click()
  await page.locator('.el-select-dropdown__item:visible', { hasText: '合同是否归档' }).click()
  await batch.locator('.el-radio', { hasText: '是' }).click()
  await batch.getByRole('button', { name: '确 定' }).click()
  await t.toast('批量修改成功')
  await page.waitForFunction(() => {
    const rows = [...document.querySelectorAll('.contract-table .el-table__body-wrapper tr.el-table__row')].filter((r) => r.textContent.includes('HT-BJ-'))
    return rows.length === 2 && rows.every((r) => [...r.querySelectorAll('td')].some((td) => td.textContent.trim() === '是'))
  })
  await t.closeToasts()
  await t.shot('contract-list')

  // Export all: a workbook of the three, under the layout's names.
  await page.locator('.toolbar .el-dropdown', { hasText: '导出' }).click()
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('.el-dropdown-menu__item', { hasText: '导出全部' }).click()])
  const file = path.join(t.tempDir, 'contracts.xlsx')
  await download.saveAs(file)
  assertEqual(fs.readFileSync(file).subarray(0, 2).toString(), 'PK', 'an xlsx file')
  const sheet = t.readWorkbook(file)
  assertEqual(sheet[0][0], '合同编号', 'first header')
  assertEqual(sheet.length, 4, 'header and three contracts')

  // Delete everything after a confirmation, then import the workbook back.
  await page.locator('.contract-table .el-table__header-wrapper .el-checkbox').first().click()
  await page.locator('.toolbar').getByRole('button', { name: '删除', exact: true }).click()
  await t.confirmBox(/确定删除合同“HT-[^”]+”、“HT-[^”]+”、“HT-[^”]+”吗？将一并删除其收付款记录 0 条、/)
  await t.toast('删除成功')
  await page.locator('.contract-table .el-table__empty-text').waitFor()
  await page.locator('.toolbar').getByRole('button', { name: '导入', exact: true }).click()
  const imp = t.dialog('合同资料导入')
  await imp.locator('input[type=file]').setInputFiles(file)
  await imp.getByRole('button', { name: '确 定' }).click()
  const result = page.locator('.el-dialog', { hasText: '导入结果' }).locator('.import-result')
  await result.getByText('导入成功，共 3 条数据').waitFor()
  await page.locator('.el-dialog', { hasText: '导入结果' }).getByRole('button', { name: '确 定' }).click()
  await contractRow(page, 'HT-BJ-0002').waitFor()
  await contractRow(page, 'HT-OLD-0001').waitFor()

  // One row by its own button.
  await contractRow(page, 'HT-OLD-0001').getByRole('button', { name: '删除', exact: true }).click()
  await t.confirmBox('确定删除合同“HT-OLD-0001”吗？')
  await t.toast('删除成功')
  await contractRow(page, 'HT-OLD-0001').waitFor({ state: 'detached' })
  assert(await contractRow(page, 'HT-BJ-0001').isVisible(), 'the others stay')
}
