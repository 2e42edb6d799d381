// The name lists as their keeper uses them: add, a refused name, rename, delete, export,
// an import refused line by line (cell values shown as text) and a clean one; a people list
// with its initials; a custom field relabelled and the contract columns following it.
import path from 'node:path'
import { assert, assertEqual } from '../harness.mjs'

export default async function (t) {
  const { page } = t
  let token = ''
  page.on('request', (r) => {
    const auth = r.headers().authorization
    if (auth) token = auth.slice('Bearer '.length)
  })
  const row = (text) => page.locator('.el-table__body-wrapper .el-table__row').filter({ has: page.locator('td .cell', { hasText: new RegExp('^' + text + '$') }) })
  const toolbar = () => page.locator('.toolbar')

  async function addName(name) {
    await toolbar().getByRole('button', { name: '新增' }).click()
    const dlg = t.dialog('新增合同状态')
    await dlg.waitFor()
    await dlg.getByPlaceholder('请输入合同状态').fill(name)
    await dlg.getByRole('button', { name: '确 定' }).click()
  }
  // A saved dialog closes; a refused one stays open.
  const closed = (dlg) => dlg.waitFor({ state: 'hidden' })

  await t.login()
  await t.openMenu('基础资料', '合同状态')
  await page.waitForURL((u) => u.pathname === '/baseset/status')

  await addName('执行中')
  await t.toast('新增成功')
  await closed(t.dialog('新增合同状态'))
  await row('执行中').waitFor()
  await addName('已完成')
  await closed(t.dialog('新增合同状态'))
  await row('已完成').waitFor()
  await t.closeToasts()
  await addName('执行中')
  await t.toast('新增合同状态执行中失败，该状态已经存在')
  await t.dialog('新增合同状态').getByRole('button', { name: '取 消' }).click()
  await closed(t.dialog('新增合同状态'))

  // Rename from the row.
  await row('已完成').getByRole('button', { name: '修改' }).click()
  const edit = t.dialog('修改合同状态')
  assertEqual(await edit.getByPlaceholder('请输入合同状态').inputValue(), '已完成', 'the current name read')
  await edit.getByPlaceholder('请输入合同状态').fill('已履行')
  await edit.getByRole('button', { name: '确 定' }).click()
  await t.toast('修改成功')
  await closed(edit)
  await row('已履行').waitFor()
  await addName('已终止')
  await closed(t.dialog('新增合同状态'))
  await row('已终止').waitFor()
  await t.closeToasts()
  await t.shot('baseset-list')

  // Delete from the row, after the confirmation.
  await row('已终止').getByRole('button', { name: '删除' }).click()
  await t.confirmBox('确定删除合同状态“已终止”吗？删除后不能恢复。')
  await t.toast('删除成功')
  await row('已终止').waitFor({ state: 'detached' })

  // Export everything: the workbook holds the names under the list's header.
  await page.locator('.toolbar .el-dropdown', { hasText: '导出' }).click()
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('.el-dropdown-menu__item', { hasText: '导出全部' }).click()])
  const file = path.join(t.tempDir, download.suggestedFilename())
  await download.saveAs(file)
  assert(/^status.*\.xlsx$/.test(download.suggestedFilename()), 'file name ' + download.suggestedFilename())
  const sheet = t.readWorkbook(file)
  assertEqual(sheet[0][0], '合同状态', 'export header')
  assertEqual(JSON.stringify(sheet.slice(1).map((r) => r[0]).sort()), JSON.stringify(['已履行', '执行中'].sort()), 'exported names')

  // An import with a stored name, a repeated name and markup in a cell: refused as a whole,
  // each line named, the cell values shown as typed.
  const crafted = '<b onmouseover=x>粗体</b>'
  const bad = t.makeWorkbook(path.join(t.tempDir, 'status_bad.xlsx'), [['合同状态'], ['执行中'], [crafted], ['暂停'], [crafted]])
  await toolbar().getByRole('button', { name: '导入' }).click()
  const dlg = t.dialog('合同状态导入')
  await dlg.waitFor()
  await dlg.locator('input[type=file]').setInputFiles(bad)
  await dlg.getByRole('button', { name: '确 定' }).click()
  const resultBox = page.locator('.el-dialog', { hasText: '导入结果' })
  const result = resultBox.locator('.import-result')
  await result.waitFor()
  const text = await result.innerText()
  assert(text.includes('第 2 行的合同状态 执行中 已存在'), 'stored name refused: ' + text)
  assert(text.includes('第 5 行的合同状态 ' + crafted + ' 与第 3 行重复'), 'repeat refused with its lines: ' + text)
  assertEqual(await result.locator('b').count(), 0, 'no markup rendered')
  assert(await result.evaluate((el) => el.classList.contains('failed')), 'a refusal in red')
  await resultBox.getByRole('button', { name: '确 定' }).click()
  assertEqual(await row('暂停').count(), 0, 'nothing of a refused workbook stored')

  const good = t.makeWorkbook(path.join(t.tempDir, 'status_good.xlsx'), [['合同状态'], ['暂停'], ['作废']])
  await toolbar().getByRole('button', { name: '导入' }).click()
  await dlg.waitFor()
  await dlg.locator('input[type=file]').setInputFiles(good)
  await dlg.getByRole('button', { name: '确 定' }).click()
  await result.getByText('导入成功，共 2 条数据').waitFor()
  await resultBox.getByRole('button', { name: '确 定' }).click()
  await row('暂停').waitFor()
  await row('作废').waitFor()

  // A people list: the initials are shown and are a filter of their own.
  await t.openMenu('基础资料', '业务员')
  await page.waitForURL((u) => u.pathname === '/baseset/salesperson')
  await page.getByPlaceholder('请输入拼音简码').waitFor()
  for (const name of ['张三', '李四']) {
    await toolbar().getByRole('button', { name: '新增' }).click()
    const add = t.dialog('新增业务员')
    await add.getByPlaceholder('请输入业务员').fill(name)
    await add.getByRole('button', { name: '确 定' }).click()
    await closed(add)
    await row(name).waitFor()
  }
  await row('张三').locator('td', { hasText: /^ZS$/ }).waitFor()
  await t.closeToasts()
  await t.shot('baseset-people')
  await page.getByPlaceholder('请输入拼音简码').fill('LS')
  await page.locator('.query-form').getByRole('button', { name: '搜索' }).click()
  await row('张三').waitFor({ state: 'detached' })
  await row('李四').waitFor()

  // A custom field relabelled: the contract columns take the new title; reset brings all back.
  await t.openMenu('基础资料', '自定义字段')
  await page.waitForURL((u) => u.pathname === '/baseset/customField')
  await page.getByRole('button', { name: '全部恢复默认' }).waitFor()
  await row('zdy1').getByRole('button', { name: '修改' }).click()
  const field = t.dialog('修改自定义字段')
  await field.getByPlaceholder('请输入字段名称').fill('项目编号')
  await field.getByRole('button', { name: '确 定' }).click()
  await t.toast('修改成功')
  await closed(field)
  await row('zdy1').locator('.renamed', { hasText: '项目编号' }).waitFor()
  await t.closeToasts()
  await t.shot('baseset-custom-fields')
  const title = async () => (await t.api('/files/custom/list?tName=contract', { token })).data.find((c) => c.fieldName === 'zdy1').fName
  assertEqual(await title(), '项目编号', 'contract column title follows the label')

  await toolbar().getByRole('button', { name: '全部恢复默认' }).click()
  await t.confirmBox('确定把全部自定义字段恢复为默认名称吗？')
  await t.toast('已恢复默认名称')
  await row('zdy1').locator('.renamed').waitFor({ state: 'detached' })
  assertEqual(await title(), '自定义字段1', 'contract column title back to its default')
}
