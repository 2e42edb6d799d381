// A workbook whose cells hold markup: the import result carries the cell values and shows them
// as text, with only the server's line breaks turned into breaks.
import path from 'node:path'
import { assert, assertEqual } from '../harness.mjs'

export default async function (t) {
  const { page } = t
  await t.login()
  await t.openMenu('系统管理', '用户管理')
  await page.waitForURL((u) => u.pathname === '/system/user')

  // 30 characters: a user name may not be longer.
  const crafted = '<img src onerror=__injected=1>'
  const file = t.makeWorkbook(path.join(t.tempDir, 'users.xlsx'), [
    ['用户账号', '用户昵称', '性别'],
    [crafted, '甲', '男'],
    [crafted, '乙', '女'],
  ])

  await page.locator('.toolbar').getByRole('button', { name: '导入' }).click()
  const dlg = t.dialog('用户导入')
  await dlg.waitFor()
  // A file of another kind is refused before anything is sent.
  await dlg.locator('input[type=file]').setInputFiles({ name: 'users.xls', mimeType: 'application/vnd.ms-excel', buffer: Buffer.from('x') })
  await t.toast('请选择后缀为 “xlsx”的文件。')
  await dlg.locator('input[type=file]').setInputFiles(file)
  const [res] = await Promise.all([
    page.waitForResponse((r) => r.url().endsWith('/api/system/user/importData')),
    dlg.getByRole('button', { name: '确 定' }).click(),
  ])
  assert(res.request().headers().authorization?.startsWith('Bearer '), 'the import carries the login token')
  const result = page.locator('.el-dialog', { hasText: '导入结果' }).locator('.import-result')
  await result.waitFor()
  const text = await result.innerText()
  assert(text.includes('第 3 行的用户账号 ' + crafted + ' 与第 2 行重复！'), 'cell value shown as typed: ' + text)
  assertEqual(await result.locator('img').count(), 0, 'no markup rendered')
  assertEqual(await result.locator('br').count(), 1, 'the one server break became a break')
  assert(await result.evaluate((el) => el.classList.contains('failed')), 'a refusal is shown in red')
  assertEqual(await page.evaluate(() => window.__injected), undefined, 'no script ran')
  await page.locator('.el-dialog', { hasText: '导入结果' }).getByRole('button', { name: '确 定' }).click()

  // A clean workbook imports, and the new users are listed.
  const good = t.makeWorkbook(path.join(t.tempDir, 'good.xlsx'), [
    ['用户账号', '用户昵称'],
    ['zhaoliu', '赵六'],
    ['sunqi', '孙七'],
  ])
  await page.locator('.toolbar').getByRole('button', { name: '导入' }).click()
  await dlg.waitFor()
  await dlg.locator('input[type=file]').setInputFiles(good)
  await dlg.getByRole('button', { name: '确 定' }).click()
  const ok = page.locator('.el-dialog', { hasText: '导入结果' }).locator('.import-result')
  await ok.getByText('导入成功，共 2 条数据').waitFor()
  assertEqual(await ok.evaluate((el) => el.classList.contains('failed')), false, 'success not in red')
  await page.locator('.el-dialog', { hasText: '导入结果' }).getByRole('button', { name: '确 定' }).click()
  await page.locator('.el-table__row', { hasText: 'zhaoliu' }).waitFor()
  await page.locator('.el-table__row', { hasText: 'sunqi' }).waitFor()
}
