// The small things a user meets every day: the number's error cleared once a number is made,
// a readable archive switch, disabled buttons that look disabled, attachments under their
// chosen names, whole contract numbers and labelled pies on the home page, empty states only
// after the answer, action buttons on one line, one date-range separator, and an import dialog
// that leaves no warning.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, dayFromToday } from '../fixtures.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const LONG_NUMBER = 'HT-20261227-000042'

const formItem = (dlg, label) => dlg.locator('.el-form-item', { has: dlg.page().locator('.el-form-item__label', { hasText: new RegExp('^' + label + '$') }) })

// The contrast of a text colour on its ground, as the accessibility guidelines count it.
function contrast(fg, bg) {
  const lum = (rgb) => {
    const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4
    })
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
  }
  const [hi, lo] = [lum(fg), lum(bg)].sort((a, b) => b - a)
  return (hi + 0.05) / (lo + 0.05)
}

// Every action cell of the table holds its buttons on one line, inside the cell.
async function actionsOnOneLine(table, what) {
  const bad = await table.evaluate((el) =>
    [...el.querySelectorAll('.el-table__body .table-actions .cell')].filter((cell) => {
      const buttons = [...cell.querySelectorAll('.el-button')].map((b) => b.getBoundingClientRect())
      const box = cell.getBoundingClientRect()
      return buttons.some((b) => Math.round(b.top) !== Math.round(buttons[0].top) || b.right > box.right + 0.5)
    }).length)
  assertEqual(bad, 0, what + ': cells whose buttons wrap or overflow')
}

// Holds the answers of the routes until the returned release is called; later ones pass.
async function holdAnswers(page, pattern) {
  let release
  const gate = new Promise((r) => (release = r))
  await page.route(pattern, async (route) => {
    await gate
    await route.continue()
  })
  return release
}

export default async function (t) {
  const { page } = t
  const warnings = []
  page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()))
  const token = await apiLogin(t)
  await addContract(t, token, { htbh: LONG_NUMBER, htmc: '设备维保合同', htfl: '服务合同', htzt: '执行中', htje: '5000', end_date: dayFromToday(5) })
  assertEqual((await t.api('/files/paymentHistory/addPaymentHistory', { method: 'POST', token, body: { htbh: LONG_NUMBER, sfbh: 'SF-0001', sjje: 100 } })).code, 200, 'a payment')
  assertEqual((await t.api('/database/backup/startBackup', { method: 'POST', token })).code, 200, 'a backup')

  // Home page: the whole number in the urgent list, labels on both pies.
  await t.login()
  const urgentCell = page.locator('.urgent .el-table__body td', { hasText: LONG_NUMBER })
  await urgentCell.waitFor()
  const cut = await urgentCell.evaluate((td) => td.querySelector('.cell').scrollWidth > td.querySelector('.cell').clientWidth)
  assert(!cut, 'the urgent list shows the whole number')
  for (const pie of ['.pie-htfl', '.pie-htzt']) {
    await page.waitForFunction((sel) => [...document.querySelectorAll(sel + ' svg text')].some((n) => /\d%/.test(n.textContent)), pie)
  }

  // The contract dialog.
  await openContracts(t)
  const row = contractRow(page, LONG_NUMBER)
  await row.waitFor()
  const toolbar = page.locator('.contract-page .toolbar').first()
  // Disabled, 复制新增 and 批量修改 are the faded form of their enabled look, as 修改 and 删除 are,
  // never the white of an enabled plain button such as 列设置.
  // The look is read once the button's colour transition has run out.
  const look = (name) => toolbar.getByRole('button', { name, exact: true }).evaluate(async (b) => {
    await Promise.all(b.getAnimations().map((a) => a.finished))
    const s = getComputedStyle(b)
    return { disabled: b.disabled, color: s.color, ground: s.backgroundColor }
  })
  const plain = await look('列设置')
  const faded = { 复制新增: await look('复制新增'), 批量修改: await look('批量修改') }
  await row.locator('.el-checkbox').click()
  for (const [name, off] of Object.entries(faded)) {
    const on = await look(name)
    assert(off.disabled && !on.disabled, name + ' disabled without a choice, enabled with one')
    assert(off.ground !== plain.ground, name + ' disabled looks unlike an enabled plain button: ' + JSON.stringify([off, plain]))
    assert(contrast(off.color, off.ground) < 0.75 * contrast(on.color, on.ground), name + ' disabled is fainter than enabled: ' + JSON.stringify([off, on]))
  }
  await row.locator('.el-checkbox').click()
  await t.shot('contract-list-disabled-buttons')

  await toolbar.getByRole('button', { name: '新增', exact: true }).click()
  const dlg = t.dialog('新增合同')
  await dlg.waitFor()
  const number = formItem(dlg, '合同编号')
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => /^HT-\d{8}-\d{4}$/.test(i.value)))
  await number.locator('input').fill('')
  await number.locator('input').press('Tab')
  await number.locator('.el-form-item__error', { hasText: '合同编号不能为空' }).waitFor()
  await number.getByRole('button', { name: '生成编号' }).click()
  await page.waitForFunction(() => [...document.querySelectorAll('.contract-dialog input')].some((i) => /^HT-\d{8}-\d{4}$/.test(i.value)))
  await number.locator('.el-form-item__error').waitFor({ state: 'detached' })

  // The white "未归档" on the switch reads against its ground.
  const archive = formItem(dlg, '合同是否归档').locator('.el-switch')
  const [text, ground] = await archive.evaluate((sw) => {
    const words = [...sw.querySelectorAll('*')].find((e) => [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.includes('未归档')))
    return [getComputedStyle(words).color, getComputedStyle(sw.querySelector('.el-switch__core')).backgroundColor]
  })
  assert(contrast(text, ground) >= 4.5, `未归档 readable: ${text} on ${ground}`)

  // An attachment keeps the name the user chose, the link the stored file.
  await formItem(dlg, '合同名称').locator('input').fill('扫描件合同')
  await dlg.locator('.attachments input[type=file]').setInputFiles({ name: '扫描件.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4 scan') })
  await dlg.locator('.attachment-list li', { hasText: '扫描件.pdf' }).waitFor()
  await dlg.getByRole('button', { name: '保 存' }).click()
  await t.toast('新增成功')
  await dlg.waitFor({ state: 'hidden' })
  await contractRow(page, '扫描件合同').dblclick()
  const edit2 = t.dialog('修改合同')
  await edit2.waitFor()
  const link = edit2.locator('.attachment-list a')
  await link.waitFor()
  assertEqual(await link.innerText(), '扫描件.pdf', 'the chosen name')
  assert(/\/upFiles\/Contract\/扫描件_\d{14}_[0-9a-f]{8}\.pdf$/.test(decodeURI(await link.getAttribute('href'))), 'the stored file: ' + (await link.getAttribute('href')))
  await edit2.getByRole('button', { name: '取 消' }).click()
  await edit2.waitFor({ state: 'hidden' })

  // The record panes hold 修改 and 删除 on one line.
  await row.click()
  await page.locator('[data-test=records-payment] .el-table__row', { hasText: 'SF-0001' }).waitFor()
  await actionsOnOneLine(page.locator('[data-test=records-payment] .record-table'), 'payments')

  // The import dialog leaves no deprecation warning.
  await toolbar.getByRole('button', { name: '导入' }).click()
  const importer = t.dialog('合同资料导入')
  await importer.waitFor()
  await importer.getByText('下载模板').waitFor()
  await importer.getByRole('button', { name: '取 消' }).click()
  assertEqual(warnings.filter((w) => /deprecat|underline/i.test(w)).join('\n'), '', 'no deprecation warning')

  // The date ranges of the user and log pages read as those of the reports and filters.
  for (const [dir, entry] of [['系统管理', '用户管理'], ['系统管理', '登录日志']]) {
    await t.openMenu(dir, entry)
    const separator = page.locator('.query-form .el-range-separator').first()
    await separator.waitFor()
    assertEqual(await separator.innerText(), '至', entry + ' range separator')
  }

  // The backup page: no empty state while the answer is awaited; then the backup's buttons on one line.
  const release = await holdAnswers(page, /\/api\/database\/backup\/(getLastBackupDateTime|getBackFiles)/)
  await t.openMenu('数据维护', '数据备份')
  const backupPage = page.locator('.backup-page')
  await backupPage.waitFor()
  await backupPage.locator('.last-backup').waitFor()
  assertEqual(await backupPage.getByText('尚未备份').count(), 0, 'no "尚未备份" before the answer')
  assertEqual(await backupPage.getByText('还没有备份文件').count(), 0, 'no "还没有备份文件" before the answer')
  release()
  await backupPage.locator('.last-backup', { hasText: /\d{4}-\d{2}-\d{2}/ }).waitFor()
  await backupPage.locator('.backup-files .el-table__row').first().waitFor()
  await backupPage.getByRole('button', { name: '查看备份文件' }).click()
  const files = t.dialog('备份文件')
  await files.locator('.el-table__row').first().waitFor()
  await actionsOnOneLine(files.locator('.backup-files'), 'backup files')
}
