// The partner register: a partner made under a category of the tree, found, exported,
// and more imported from a workbook.
import fs from 'node:fs'
import path from 'node:path'
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addReferences, saveSettings } from '../fixtures.mjs'

function row(page, name) {
  return page.locator('.el-table__body-wrapper tr.el-table__row', { hasText: name })
}

export default async function (t) {
  const { page } = t
  // The categories the register is sorted under exist before (their own page is elsewhere).
  const token = await apiLogin(t)
  // Numbers are proposed.
  await saveSettings(t, token, { wldwidIsAdd: true })
  await addReferences(t, token, [['供货商', 'GHS'], ['客户', 'KH']].map(([partnerName, pyjm]) => ['/baseset/partnerCategory', { partnerName, pyjm, pid: 0 }]))
  // The page's own login takes over the one session.
  await t.login()

  await t.openMenu('合同管理', '往来单位')
  await page.waitForURL((u) => u.pathname === '/files/partnerManagement')
  const tree = page.locator('.category-tree')
  await tree.getByText('供货商').waitFor()

  // Chosen in the tree, the category is the new partner's default; a number is proposed.
  await tree.getByText('供货商').click()
  await page.locator('.category-tag', { hasText: '供货商' }).waitFor()
  await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
  const dlg = t.dialog('新增往来单位')
  await dlg.waitFor()
  const number = dlg.locator('input[placeholder="请输入单位编号"]')
  await page.waitForFunction(() => [...document.querySelectorAll('.el-dialog input')].some((i) => i.value === '0001'))
  assertEqual(await number.inputValue(), '0001', 'first number proposed')
  await dlg.locator('input[placeholder="请输入单位名称"]').fill('华东钢材有限公司')
  // The proposed initials come in first; the user then writes their own over them.
  const initials = dlg.locator('input[placeholder="请输入拼音简码"]')
  await page.waitForFunction((el) => el.value !== '', await initials.elementHandle())
  await initials.fill('hdgc')
  await dlg.locator('input[placeholder="请输入联系人"]').fill('王五')
  await dlg.locator('input[placeholder="请输入联系电话"]').fill('021-55550000')
  await dlg.locator('textarea[placeholder="请输入联系地址"]').fill('上海市浦东新区示例路 8 号')
  await dlg.getByRole('button', { name: '确 定' }).click()
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  const made = row(page, '华东钢材有限公司')
  await made.waitFor()
  assert((await made.innerText()).includes('供货商'), 'listed under its category')

  // Under another category it is not listed; the whole register lists it again.
  await tree.getByText('客户').click()
  await made.waitFor({ state: 'detached' })
  await page.locator('.el-table__empty-text').waitFor()
  await page.locator('.query-form').getByRole('button', { name: '重置' }).click()
  await made.waitFor()

  // Searched by a part of its name.
  await page.locator('.query-form input[placeholder="请输入单位名称"]').fill('钢材')
  const [search] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/files/partnerManagement/list')),
    page.locator('.query-form').getByRole('button', { name: '搜索' }).click(),
  ])
  const q = new URL(search.url()).searchParams
  assertEqual(q.get('dwmc'), '钢材', 'name filter sent')
  assertEqual(q.get('seachModle'), '1', 'containment search')
  await made.waitFor()
  await t.closeToasts()
  await t.shot('partners')

  // Exported: a real workbook with the partner in it.
  await page.locator('.toolbar .el-dropdown', { hasText: '导出' }).click()
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('.el-dropdown-menu__item:visible', { hasText: '导出全部' }).click(),
  ])
  const file = path.join(t.tempDir, download.suggestedFilename())
  await download.saveAs(file)
  assert(/^partnerManagement_\d+\.xlsx$/.test(download.suggestedFilename()), 'server file name ' + download.suggestedFilename())
  const rows = t.readWorkbook(file)
  assertEqual(rows[0].slice(0, 4).join(','), '单位编号,单位名称,拼音简码,单位分类', 'header row')
  assertEqual(rows.length, 2, 'header and the one partner')
  assertEqual(rows[1].slice(0, 4).join(','), '0001,华东钢材有限公司,hdgc,供货商', 'the partner exported')

  // Imported: two more; a cell holding markup is shown as text.
  const good = t.makeWorkbook(path.join(t.tempDir, 'partners.xlsx'), [
    ['单位编号', '单位名称', '单位分类'],
    ['0002', '<b>北方</b>建材厂', '客户'],
    ['0003', '南方物流公司', '供货商'],
  ])
  await page.locator('.toolbar').getByRole('button', { name: '导入' }).click()
  const imp = t.dialog('往来单位导入')
  await imp.waitFor()
  await imp.locator('input[type=file]').setInputFiles(good)
  await imp.getByRole('button', { name: '确 定' }).click()
  const result = page.locator('.el-dialog', { hasText: '导入结果' }).locator('.import-result')
  await result.getByText('导入成功，共 2 条数据').waitFor()
  await page.locator('.el-dialog', { hasText: '导入结果' }).getByRole('button', { name: '确 定' }).click()
  await page.locator('.query-form').getByRole('button', { name: '重置' }).click()
  await row(page, '南方物流公司').waitFor()
  const crafted = row(page, '<b>北方</b>建材厂')
  await crafted.waitFor()
  assertEqual(await crafted.locator('b').count(), 0, 'markup of a cell shown as text')

  // The tree finds the imported one under its category.
  await tree.getByText('客户').click()
  await crafted.waitFor()
  await row(page, '南方物流公司').waitFor({ state: 'detached' })

  // Deleted after the confirmation.
  await crafted.getByRole('button', { name: '删除' }).click()
  await t.confirmBox(`确定删除往来单位“${(await crafted.locator('td').nth(2).innerText()).trim()}”吗？删除后不能恢复。`)
  await t.toast('删除成功')
  await crafted.waitFor({ state: 'detached' })
  assert(fs.existsSync(file), 'export kept')
}
