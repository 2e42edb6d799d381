// Small things around the pages: a report's totals are within reach at 1400 wide (its scroll
// bar stays in sight), 关于软件 sets each label on one line, 首页 stays in the tag bar with many
// tabs open, and 帮助文档 says so when the guide cannot be opened.
import fs from 'node:fs'
import path from 'node:path'
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract } from '../fixtures.mjs'
import { openReport } from '../report_steps.mjs'

const PAGES = ['合同分类', '责任部门', '项目分类', '往来单位分类', '合同状态', '合同形式', '执行方式', '货币类型', '结算方式', '责任人']

// How many lines the element's text takes.
const lines = (el) =>
  el.evaluate((e) => {
    const range = document.createRange()
    range.selectNodeContents(e)
    return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size
  })

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  await addContract(t, token, { htbh: 'HT-SUM-0001', htmc: '年度维保合同', htje: '3000000' })
  for (const [sfbh, sjje] of [['SF-SUM-1', '1000000.50'], ['SF-SUM-2', '2000']]) {
    const res = await t.api('/files/paymentHistory/addPaymentHistory', { method: 'POST', token, body: { htbh: 'HT-SUM-0001', sfbh, sfrq: '2026-05-01', sjje } })
    assertEqual(res.code, 200, 'payment: ' + res.msg)
  }

  await page.setViewportSize({ width: 1400, height: 900 })
  await t.login()

  // The payment report: wider than the page, its horizontal bar shown without a hover.
  const report = await openReport(t, '合同收付款明细', '/chart/paymentInfo')
  await report.locator('.el-table__row', { hasText: 'SF-SUM-1' }).waitFor()
  const body = report.locator('.report-table .el-table__body-wrapper .el-scrollbar__wrap')
  assert(await body.evaluate((el) => el.scrollWidth > el.clientWidth), 'the report is wider than the page')
  await page.mouse.move(5, 5)
  assert(await report.locator('.report-table .el-scrollbar__bar.is-horizontal .el-scrollbar__thumb').isVisible(), 'the scroll bar to the totals is in sight')

  // 关于软件 at both sizes.
  for (const [width, height] of [[1400, 900], [1280, 720]]) {
    await page.setViewportSize({ width, height })
    await t.openMenu('系统管理', '关于软件')
    const labels = page.locator('.about .el-descriptions__label')
    await labels.first().waitFor()
    for (const label of await labels.all()) assertEqual(await lines(label), 1, `${await label.innerText()} on one line at ${width}`)
  }

  // Ten more tabs: 首页 stays in the bar and leads home.
  for (const entry of PAGES) await t.openMenu('基础资料', entry)
  await page.locator('.tags-view .tag.active', { hasText: PAGES.at(-1) }).waitFor()
  const wrap = page.locator('.tags-view .el-scrollbar__wrap')
  assert(await wrap.evaluate((el) => el.scrollWidth > el.clientWidth && el.scrollLeft > 0), 'the tags overflow the bar and are scrolled')
  const home = page.locator('.tags-view .tag', { hasText: '首页' })
  assert(await home.evaluate((el) => {
    const bar = el.closest('.el-scrollbar__wrap').getBoundingClientRect()
    const box = el.getBoundingClientRect()
    return box.left >= bar.left - 1 && box.right <= bar.right + 1 && document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)?.closest('.tag') === el
  }), '首页 in view and on top')
  await home.click()
  await page.waitForURL((u) => u.pathname === '/index')

  // A guide beside the program that this desktop has no program to open.
  fs.writeFileSync(path.join(t.tempDir, 'help.pdf'), '%PDF-1.4 guide')
  await t.closeToasts()
  await page.locator('.navbar .action').first().click()
  await page.locator('.el-message__content', { hasText: /^打开帮助文件失败：/ }).waitFor()
}
