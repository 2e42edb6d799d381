// The default printout of every report, as the browser prints it (the page's print sheet laid
// out by Chromium into a PDF): its key columns on A4, headers on one or two lines, and no
// number, code, date or short name broken across lines, with the widest values the reports hold.
import { execFileSync } from 'node:child_process'
import fs from 'node:fs'
import path from 'node:path'
import { ADMIN, assert, assertEqual } from '../harness.mjs'
import { until, openReport, openPrint, closePrint, sheetHeaders } from '../report_steps.mjs'
import { dayFromToday } from '../report_fixtures.mjs'

const SIZES = [[1400, 900], [1280, 720]]
const HT1 = 'HT-20270105-0001'
const HT2 = 'HT-20270105-0002'
const party = (word) => '华东' + word + '建设工程集团有限公司'
const contracts = [
  { htbh: HT1, htmc: '滨江新区综合管廊二期工程施工总承包合同', htfl: '工程合同', htzt: '执行中', sfklx: '付款', htje: '999999999.99', money_type: '人民币',
    jsfs: '银行转账', htjf: party('甲方'), htyf: party('乙方'), ywy: '欧阳建国', lrr: 'admin', htlrrq: '2027-01-05',
    start_date: dayFromToday(2), end_date: dayFromToday(4) },
  { htbh: HT2, htmc: '办公楼物业服务合同', htfl: '服务合同', htzt: '已完成', sfklx: '收款', htje: '888888888.88', money_type: '人民币',
    jsfs: '现金', htjf: party('丙方'), htyf: party('乙方'), ywy: 'admin', lrr: 'admin', htlrrq: '2027-01-05',
    start_date: dayFromToday(3), end_date: dayFromToday(6) },
]
const long = '因对方未按约定节点提供施工图纸及现场条件，导致工期延误并产生额外费用'
const records = [
  ['paymentHistory', 'PaymentHistory', { htbh: HT1, sfbh: 'SF-20270105-0001', jsfs: '银行转账', sfrq: '2027-01-05', sjje: '500000000.5', fpje: '999999999.99', remarks: long, lrr: 'admin', lrrq: '2027-01-05' }],
  ['paymentHistory', 'PaymentHistory', { htbh: HT2, sfbh: 'SF-20270105-0002', jsfs: '现金', sfrq: '2027-01-06', sjje: '1000000.5', fpje: '1000000.5', lrr: 'admin', lrrq: '2027-01-06' }],
  ['contractExecution', 'ContractExecution', { htbh: HT1, zxrq: '2027-01-05', zxjd: '已完成50%', zrr: '欧阳建国', htzxqksm: long, lrr: 'admin', lrrq: '2027-01-05' }],
  ['contractAmendment', 'ContractAmendment', { htbh: HT1, bgbh: 'BG-20270105-0001', bgrq: '2027-01-05', bgxm: '合同金额', bgq: '999999999.99', bgh: '999999999.98', bgsm: long, sqr: '欧阳建国', sqrq: '2027-01-05', lrr: 'admin', lrrq: '2027-01-05' }],
  ['contractAmendment', 'ContractAmendment', { htbh: HT2, bgbh: 'BG-20270105-0002', bgrq: '2027-01-06', bgxm: '签订日期', bgq: '2027-01-01', bgh: '2027-01-06', sqr: 'admin', lrr: 'admin', lrrq: '2027-01-06' }],
  ['contractBreach', 'ContractBreach', { htbh: HT1, wybh: 'WY-20270105-0001', wyje: '999999999.99', wyksrq: '2027-01-05', wyjsrq: '2027-01-31', dfdsr: party('乙方'), htjd: '施工阶段', wyyy: long, lrr: 'admin', lrrq: '2027-01-05' }],
  ['contractClaim', 'ContractClaim', { htbh: HT1, spbh: 'SP-20270105-0001', spje: '999999999.99', sprq: '2027-01-05', spfs: '协商索赔', spyj: long, spyy: long, lrr: 'admin', lrrq: '2027-01-05' }],
]

// [side-bar entry, path, tab or null, the key columns printed by default]
const reports = [
  ['合同收付款明细', '/chart/paymentInfo', null, ['合同编号', '合同名称', '收付类型', '收付编号', '结算方式', '收付日期', '发票金额', '实际金额']],
  ['合同收付款汇总', '/chart/paymentSum', null, ['合同编号', '合同名称', '合同金额', '实际金额', '所欠金额', '发票金额', '未开票金额']],
  ['往来单位收付款汇总', '/chart/partnerSum', null, ['合同甲方', '合同乙方', '合同金额', '实际金额', '所欠金额', '发票金额', '未开票金额']],
  ['业务员业绩汇总', '/chart/salespersonSum', null, ['业务员', '合同金额', '收付类型', '实际金额', '所欠金额', '发票金额', '未开票金额']],
  ['合同执行情况', '/chart/executionInfo', null, ['合同编号', '合同名称', '执行日期', '执行进度', '执行责任人', '执行情况说明']],
  ['合同变更情况', '/chart/amendmentInfo', null, ['合同编号', '合同名称', '变更编号', '变更日期', '变更项目', '变更前', '变更后', '申请人']],
  ['合同违约情况', '/chart/breachInfo', null, ['合同编号', '合同名称', '违约编号', '对方当事人', '违约金额', '违约原因', '违约开始时间']],
  ['合同索赔情况', '/chart/claimInfo', null, ['合同编号', '合同名称', '索赔编号', '索赔日期', '索赔方式', '索赔金额', '索赔原因']],
  ['合同提醒', '/chart/contractremind', '即将结束的合同应收（应付）款', ['合同编号', '合同名称', '合同结束日期', '收付类型', '合同金额', '已收(已付)金额', '未收(未付)金额']],
]

async function makeFixtures(t) {
  const login = await t.api('/login', { method: 'POST', body: { ...ADMIN, code: '', uuid: '' } })
  const post = async (route, body) => {
    const res = await t.api(route, { method: 'POST', body, token: login.token })
    assertEqual(res.code, 200, route + ': ' + res.msg)
  }
  for (const c of contracts) await post('/files/contract/addContract', c)
  for (const [route, name, body] of records) await post(`/files/${route}/add${name}`, body)
}

// What the preview shows: the header lines, whether the table keeps within the sheet, and the
// texts of the cells.
function layoutOf(dlg) {
  return dlg.locator('.print-sheet').evaluate((sheet) => {
    // The lines its text is laid on.
    const lines = (el) => {
      const tops = new Set()
      const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT)
      const range = document.createRange()
      while (walk.nextNode()) {
        range.selectNodeContents(walk.currentNode)
        for (const r of range.getClientRects()) tops.add(Math.round(r.top))
      }
      return tops.size
    }
    const style = getComputedStyle(sheet)
    const room = sheet.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)
    return {
      headerLines: [...sheet.querySelectorAll('thead th')].map((h) => [h.textContent.trim(), lines(h)]),
      tableWidth: sheet.querySelector('table').offsetWidth,
      room,
      cells: [...sheet.querySelectorAll('tbody td')].map((td) => td.textContent.trim()).filter(Boolean),
    }
  })
}

// The sheet as the browser prints it, laid out by Chromium's print into a PDF; its text.
async function printToPdf(t, dlg, file) {
  const { page } = t
  await dlg.getByRole('button', { name: '打 印' }).click()
  const printed = await page.evaluate(() => window.__printed)
  assert(printed && printed.html, 'the sheet was handed to the print')
  await page.evaluate(({ html, css }) => {
    document.body.insertAdjacentHTML('beforeend', html)
    const style = document.createElement('style')
    style.id = 'test-print-page'
    style.textContent = css
    document.head.appendChild(style)
    document.documentElement.classList.add('printing')
  }, printed)
  try {
    await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true })
  } finally {
    await page.evaluate(() => {
      document.getElementById('print-root').remove()
      document.getElementById('test-print-page').remove()
      document.documentElement.classList.remove('printing')
    })
  }
  return { text: String(execFileSync('pdftotext', ['-layout', file, '-'])), paper: printed.css }
}

const count = (text, part) => text.split(part).length - 1

// The numbers, codes, dates and short names of the data, each of which a printout shows whole.
const UNBROKEN = [
  HT1, HT2, 'SF-20270105-0001', 'SF-20270105-0002', 'BG-20270105-0001', 'BG-20270105-0002', 'WY-20270105-0001', 'SP-20270105-0001',
  '999,999,999.99', '999,999,999.98', '888,888,888.88', '500,000,000.50', '499,999,999.49', '1,000,000.50', '887,888,888.38', '1,999,999,999.87',
  '1,000,999,999.49', '1,888,888,888.86', '2027-01-05', '2027-01-06', '2027-01-01', '2027-01-31', dayFromToday(4), dayFromToday(6),
  'admin', '欧阳建国', '银行转账', '现金', '付款', '收款', '已完成50%', '施工阶段', '协商索赔', '合同金额', '签订日期',
]

export default async function (t) {
  const { page } = t
  await makeFixtures(t)
  // The browser's print dialog is not driven: what it would print is kept for the PDF.
  await page.addInitScript(() => {
    window.print = () => {
      const root = document.getElementById('print-root')
      window.__printed = {
        html: root ? root.outerHTML : '',
        css: [...document.head.querySelectorAll('style')].map((s) => s.textContent).find((s) => s.startsWith('@page')) || '',
      }
    }
  })
  await t.login()
  const shots = path.join(t.shotsDir, 'printouts')
  fs.mkdirSync(shots, { recursive: true })

  for (const [entry, pathname, tab, keys] of reports) {
    let view = await openReport(t, entry, pathname)
    if (tab) {
      await Promise.all([page.waitForResponse((r) => r.url().includes('/list')), page.locator('.el-tabs__item', { hasText: tab }).click()])
      view = page.locator('.report-view:visible')
    }
    const listed = view.locator('.el-table__body-wrapper tr.el-table__row')
    await until(async () => (await listed.count()) > 0, entry + ': rows listed')
    const rows = await listed.count()
    const title = tab || entry
    const dlg = await openPrint(t, view)
    await until(async () => (await dlg.locator('.print-sheet tbody tr').count()) === rows, title + ': rows printed')

    const shown = await layoutOf(dlg)
    for (const [label, lines] of shown.headerLines) assert(lines <= 2, `${title}: header ${label} on ${lines} lines`)
    assert(shown.tableWidth <= shown.room + 1, `${title}: the table (${shown.tableWidth} px) keeps within the sheet (${shown.room} px)`)
    for (const [w, h] of SIZES) {
      await page.setViewportSize({ width: w, height: h })
      await t.shot(`report-print-${pathname.split('/').pop()}-${w}x${h}`)
    }

    const pdf = path.join(t.tempDir, pathname.split('/').pop() + '.pdf')
    const { text, paper } = await printToPdf(t, dlg, pdf)
    assert(/size: A4 (portrait|landscape)/.test(paper), title + ': on A4: ' + paper)
    for (const value of UNBROKEN.filter((v) => shown.cells.includes(v))) {
      assert(count(text, value) >= count(shown.cells.join('\n'), value), `${title}: ${value} unbroken in the printout:\n${text}`)
    }
    assertEqual((await sheetHeaders(dlg)).slice(1).join(','), keys.join(','), title + ': the key columns by default')
    execFileSync('pdftoppm', ['-png', '-r', '70', '-f', '1', '-l', '1', pdf, path.join(shots, pathname.split('/').pop())])
    await closePrint(t, dlg)
  }
}
