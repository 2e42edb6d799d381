// A backup's life on the maintenance pages: made, listed, saved, scheduled, restored (what
// was written after it is gone, the safety backup is listed), deleted; and a file that brings
// code of its own and one of another program refused in plain words, with no step of the
// restore marked done that did not happen.
import fs from 'node:fs'
import path from 'node:path'
import { execFileSync } from 'node:child_process'
import { assert, assertEqual } from '../harness.mjs'

// The page's own login token, read off its requests: the flows then make data through the API
// without a second login (which would end the page's).
export function watchToken(page) {
  const seen = { token: '' }
  page.on('request', (r) => {
    const auth = r.headers().authorization
    if (auth && auth.startsWith('Bearer ') && r.url().includes('/api/')) seen.token = auth.slice(7)
  })
  return seen
}

// A GET goes out without a body type: the list routes would read an empty JSON body.
export async function apiOk(t, token, pathname, options = {}) {
  const res = options.method
    ? await t.api(pathname, { ...options, token })
    : await (await fetch(t.base + '/api' + pathname, { headers: { Authorization: 'Bearer ' + token } })).json()
  assertEqual(res.code ?? 200, 200, `${options.method || 'GET'} ${pathname}: ${res.msg}`)
  return res
}

// Whether the restore page's step of that title is marked done.
const stepDone = async (page, title) =>
  (await page.locator('.el-step', { hasText: title }).locator('.el-step__title').getAttribute('class')).includes('is-success')

// Picks a file of the backup folder on the restore page and confirms the restore.
async function restoreFrom(t, picker, name) {
  const { page } = t
  await page.getByRole('button', { name: '选择备份文件' }).click()
  await fileRow(picker, name).click()
  await picker.getByRole('button', { name: '确 定' }).click()
  await picker.waitFor({ state: 'hidden' })
  await page.locator('.chosen-name', { hasText: name }).waitFor()
  await page.getByRole('button', { name: '开始恢复' }).click()
  const confirm = t.messageBox('恢复确认')
  await confirm.waitFor()
  return confirm
}

const userNames = async (t, token) => (await apiOk(t, token, '/system/user/list?pageNum=1&pageSize=50')).rows.map((u) => u.userName)

function fileRow(scope, name) {
  return scope.locator('.el-table__body-wrapper tr.el-table__row', { has: scope.page().locator('td', { hasText: name }) })
}

// A time typed into a time picker once its panel is open (else the panel, opening late, puts
// its own time in), and kept there.
async function typeTime(page, input, text) {
  await input.click()
  await page.locator('.el-time-panel:visible').waitFor()
  await input.fill(text)
  await input.press('Enter')
  await page.locator('.el-time-panel:visible').waitFor({ state: 'detached' })
  assertEqual(await input.inputValue(), text, 'the time typed')
}

async function openBackupPage(t) {
  await Promise.all([t.page.waitForResponse((r) => r.url().includes('/api/database/backup/getBackFiles')), t.openMenu('数据维护', '数据备份')])
  await t.page.waitForURL((u) => u.pathname === '/database/databackup')
}

export default async function (t) {
  const { page } = t
  const seen = watchToken(page)
  await t.login()
  await apiOk(t, seen.token, '/system/user', { method: 'POST', body: { userName: 'before', nickName: '备份前', password: 'secret12' } })

  // A backup made by hand: the progress ends in its name, the page lists it with time and size.
  await openBackupPage(t)
  assertEqual((await page.locator('.stat-value.last-backup').textContent()).trim(), '尚未备份', 'no backup yet')
  const [made] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/database/backup/startBackup')),
    page.getByRole('button', { name: '立即备份' }).click(),
  ])
  const backup = (await made.json()).data.fileName
  assert(/^\d{4}-\d\d-\d\d_\d{6}\.sql$/.test(backup), 'a backup is named by its time: ' + backup)
  await t.toast('数据库备份成功')
  await page.locator('.operation-progress', { hasText: '备份完成：' + backup }).waitFor()
  const recent = fileRow(page.locator('.backup-page'), backup)
  await recent.waitFor()
  const cells = await recent.locator('td').allTextContents()
  assert(cells.some((c) => /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(c.trim())), 'listed with its time')
  assert(cells.some((c) => /^\d+(\.\d\d)? (B|KB|MB)$/.test(c.trim())), 'listed with its size')
  assertEqual((await page.locator('.stat-value.backup-count').textContent()).trim(), '1 个', 'one backup counted')
  await page.locator('.stat-value.last-backup', { hasText: /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/ }).waitFor()
  await t.closeToasts()
  await t.shot('database-backup')

  // Written after the backup: the restore will take it away.
  await apiOk(t, seen.token, '/system/user', { method: 'POST', body: { userName: 'after', nickName: '备份后', password: 'secret12' } })

  // The files dialog: without the shell, "save as" downloads the file, import and the folder explain.
  await page.getByRole('button', { name: '查看备份文件' }).click()
  const files = t.dialog('备份文件')
  await fileRow(files, backup).waitFor()
  const [download] = await Promise.all([page.waitForEvent('download'), fileRow(files, backup).getByRole('button', { name: '另存为' }).click()])
  assertEqual(download.suggestedFilename(), backup, 'saved under its own name')
  const head = fs.readFileSync(await download.path()).subarray(0, 15).toString('latin1')
  assertEqual(head, 'SQLite format 3', 'the saved copy is the database')
  await files.getByRole('button', { name: '导入备份文件' }).click()
  await t.confirmBox('当前环境不支持导入备份文件，请先把备份文件复制到备份目录中。', '知道了')
  await files.getByRole('button', { name: '打开备份目录' }).click()
  const folder = t.messageBox('请到备份文件目录中查看：')
  await folder.waitFor()
  assert(/upFiles[\\/]backup\s*$/.test(await folder.locator('.el-message-box__message').textContent()), 'the message names the backup folder')
  await t.confirmBox('请到备份文件目录中查看：', '知道了')
  await files.getByRole('button', { name: '关 闭' }).click()
  await files.waitFor({ state: 'hidden' })

  // The schedule: daily at 08:05 and Sundays at 22:30.
  await page.getByRole('button', { name: '自动备份设置' }).click()
  const schedule = t.dialog('自动备份设置')
  await schedule.waitFor()
  await schedule.locator('.el-form-item', { hasText: '每天自动备份' }).locator('.el-switch').click()
  await typeTime(page, schedule.locator('.daily-time input'), '08:05')
  await schedule.locator('.el-form-item', { hasText: '每周自动备份' }).locator('.el-switch').click()
  await schedule.locator('.weekly-day').click()
  await page.locator('.el-select-dropdown__item:visible', { hasText: '星期日' }).click()
  await typeTime(page, schedule.locator('.weekly-time input'), '22:30')
  await schedule.getByRole('button', { name: '确 定' }).click()
  await t.toast('自动备份设置已保存')
  await schedule.waitFor({ state: 'hidden' })
  const stored = (await apiOk(t, seen.token, '/database/backup/getAutoBackupParameters')).data
  assertEqual(JSON.stringify(stored), JSON.stringify({ IsAutoBackEveryDay: true, IsAutoBackEveryWeek: true, TimeOfEveryDayBackup: '08:05', TimeOfEveryWeekBackup: '22:30', WeekOfEveryWeekBackup: '1' }), 'schedule stored')
  await page.locator('.stat-value.schedule', { hasText: '每天 08:05每周星期日 22:30' }).waitFor()

  // The restore: the backup picked, the confirmation names what goes and the safety backup.
  await t.openMenu('数据维护', '数据恢复')
  await page.waitForURL((u) => u.pathname === '/database/datarestore')
  assert(await page.getByRole('button', { name: '开始恢复' }).isDisabled(), 'nothing to restore before a backup is chosen')
  await page.getByRole('button', { name: '选择备份文件' }).click()
  const picker = t.dialog('选择备份文件')
  await fileRow(picker, backup).click()
  await picker.getByRole('button', { name: '确 定' }).click()
  await picker.waitFor({ state: 'hidden' })
  await page.locator('.chosen-name', { hasText: backup }).waitFor()
  await t.closeToasts()
  await t.shot('database-restore')
  await page.getByRole('button', { name: '开始恢复' }).click()
  const confirm = t.messageBox('恢复确认')
  await confirm.waitFor()
  const asked = await confirm.textContent()
  assert(asked.includes(`“${backup}”`), 'the confirmation names the backup')
  assert(asked.includes('将被替换为该备份中的数据'), 'the confirmation says what is replaced')
  assert(asked.includes('恢复前会自动备份当前数据（文件名以“恢复前自动备份_”开头）'), 'the confirmation names the safety backup')
  const [restored] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/database/restore/databaseRestore')),
    confirm.getByRole('button', { name: '确定恢复' }).click(),
  ])
  const safety = (await restored.json()).data.preBackupFile
  assert(safety.startsWith('恢复前自动备份_'), 'safety backup named: ' + safety)
  const done = t.messageBox('数据库恢复成功。')
  await done.waitFor()
  assert((await done.textContent()).includes(safety), 'the result names the safety backup')
  assert(await stepDone(page, '备份当前数据'), 'the current data backed up, as the reply says')
  // The session is read afresh.
  await Promise.all([page.waitForResponse((r) => r.url().includes('/api/getInfo')), t.confirmBox('数据库恢复成功。')])
  await page.waitForURL((u) => u.pathname === '/database/datarestore')
  await page.locator('.restore-page').waitFor()
  const names = await userNames(t, seen.token)
  assert(names.includes('before'), 'data of the backup is back')
  assert(!names.includes('after'), 'data written after the backup is gone')

  // Both files listed; the first one deleted after a confirmation, the safety backup stays.
  await openBackupPage(t)
  await page.getByRole('button', { name: '查看备份文件' }).click()
  await fileRow(files, safety).locator('.el-tag', { hasText: '恢复前' }).waitFor()
  await fileRow(files, backup).getByRole('button', { name: '删除' }).click()
  await t.confirmBox(`确定删除备份文件“${backup}”吗？删除后不能恢复。`)
  await t.toast('成功删除 1 个备份文件')
  await fileRow(files, backup).waitFor({ state: 'detached' })
  await fileRow(files, safety).waitFor()
  const left = (await apiOk(t, seen.token, '/database/backup/getBackFiles')).data.map((f) => f.filename)
  assertEqual(JSON.stringify(left), JSON.stringify([safety]), 'only the safety backup is left')
  await files.getByRole('button', { name: '关 闭' }).click()
  await files.waitFor({ state: 'hidden' })

  // A database of this system with a trigger of its own: picked, confirmed, refused, and nothing changed.
  const backupDir = (await apiOk(t, seen.token, '/database/backup/getBackupPathInfo')).data.backupDir
  const foreign = '2020-01-02_030405.sql'
  fs.copyFileSync(path.join(backupDir, safety), path.join(backupDir, foreign))
  execFileSync('/usr/bin/python3', ['-c', 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("CREATE TRIGGER reset_admin AFTER INSERT ON contract BEGIN UPDATE sys_user SET password = \'x\' WHERE user_id = 1; END"); c.commit()', path.join(backupDir, foreign)])
  await t.openMenu('数据维护', '数据恢复')
  await page.waitForURL((u) => u.pathname === '/database/datarestore')
  await restoreFrom(t, picker, foreign)
  const paragraphs = (await confirm.locator('.restore-confirm p').allTextContents()).map((p) => p.trim())
  assertEqual(JSON.stringify(paragraphs), JSON.stringify([
    `确定用备份文件“${foreign}”（备份于 2020-01-02 03:04:05）恢复数据吗？`,
    '当前的全部数据（合同及各项记录、往来单位、基础资料、用户和角色、日志、系统设置）将被替换为该备份中的数据，备份之后录入的数据会丢失。',
    '恢复前会自动备份当前数据（文件名以“恢复前自动备份_”开头），需要时可用它恢复回来。',
  ]), 'the confirmation, word for word')
  const refusal = '备份文件中有本系统数据库没有的触发器、视图或虚拟表，不能恢复：触发器 reset_admin'
  const [refused] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/database/restore/databaseRestore')),
    confirm.getByRole('button', { name: '确定恢复' }).click(),
  ])
  assertEqual(JSON.stringify(await refused.json()), JSON.stringify({ code: 500, msg: refusal }), 'the refusal')
  await t.toast(refusal)
  assertEqual((await page.locator('.el-message__content', { hasText: refusal }).first().textContent()).trim(), refusal, 'the refusal toast, word for word')
  assertEqual((await page.locator('.operation-progress .progress-text').textContent()).trim(), '恢复失败：' + refusal, 'the progress, word for word')
  assert(!(await stepDone(page, '备份当前数据')), 'a refused file backs nothing up, and the page does not say it did')
  await t.shot('database-restore-refused')
  const after = (await apiOk(t, seen.token, '/database/backup/getBackFiles')).data.map((f) => f.filename).sort()
  assertEqual(JSON.stringify(after), JSON.stringify([foreign, safety].sort()), 'no safety backup for a refused file')
  const still = await userNames(t, seen.token)
  assert(still.includes('before') && !still.includes('after'), 'the live data are as they were')

  // A database of another program: said first in plain words, then a few of what it lacks.
  const other = '2020-01-03_030405.sql'
  execFileSync('/usr/bin/python3', ['-c', 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"); c.commit()', path.join(backupDir, other)])
  await t.closeToasts()
  const otherConfirm = await restoreFrom(t, picker, other)
  const [plain] = await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/database/restore/databaseRestore')),
    otherConfirm.getByRole('button', { name: '确定恢复' }).click(),
  ])
  const words = (await plain.json()).msg
  assert(/^所选文件不是本系统的备份文件：缺少表 sys_user、sys_role、sys_menu 等 \d+ 项$/.test(words), 'the refusal in plain words: ' + words)
  await t.toast(words)
  assertEqual((await page.locator('.operation-progress .progress-text').textContent()).trim(), '恢复失败：' + words, 'the progress says it')
  assert(!(await stepDone(page, '备份当前数据')), 'nothing backed up for a file of another program')
  const still2 = await userNames(t, seen.token)
  assert(still2.includes('before') && !still2.includes('after'), 'the live data are still as they were')
}
