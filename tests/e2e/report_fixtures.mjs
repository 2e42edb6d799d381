// The contracts and their records that the report flows read, made through the API before
// the flow starts. Dated records fall on a range's first day, on its last day and the day
// after; the reminder dates are counted from today.
import { ADMIN, assertEqual } from './harness.mjs'

export const RANGE = ['2025-03-01', '2025-03-31']

export function dayFromToday(days) {
  const d = new Date()
  d.setDate(d.getDate() + days)
  const p = (n) => String(n).padStart(2, '0')
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`
}

const contracts = [
  { htbh: 'HT-R01', htmc: '设备供货合同', htfl: '采购合同', htzt: '执行中', sfklx: '收款', htje: '10000', money_type: '人民币', jsfs: '转账',
    htjf: '甲公司', htyf: '乙公司', ywy: '王五', htqdrq: '2025-02-01', start_date: dayFromToday(3), end_date: dayFromToday(5) },
  { htbh: 'HT-R02', htmc: '运维服务合同', htfl: '服务合同', htzt: '已完成', sfklx: '付款', htje: '5000.5', money_type: '人民币', jsfs: '现金',
    htjf: '丙公司', htyf: '乙公司', ywy: '赵六', htqdrq: '2025-02-10', start_date: dayFromToday(20), end_date: dayFromToday(40), htsfgd: true },
]

const records = [
  ['paymentHistory', 'PaymentHistory', { htbh: 'HT-R01', sfbh: 'SF-001', jsfs: '转账', sfrq: '2025-03-01', sjje: '3000', fpje: '3000' }],
  ['paymentHistory', 'PaymentHistory', { htbh: 'HT-R01', sfbh: 'SF-002', jsfs: '转账', sfrq: '2025-03-31', sjje: '1500.5', fpje: '2000' }],
  ['paymentHistory', 'PaymentHistory', { htbh: 'HT-R02', sfbh: 'SF-003', jsfs: '现金', sfrq: '2025-04-01', sjje: '800', fpje: '0' }],
  ['contractExecution', 'ContractExecution', { htbh: 'HT-R01', zxrq: '2025-03-31', zxjd: '50%', zrr: '李工', htzxqksm: '首批到货' }],
  ['contractExecution', 'ContractExecution', { htbh: 'HT-R02', zxrq: '2025-04-01', zxjd: '100%', zrr: '张工', htzxqksm: '验收' }],
  ['contractAmendment', 'ContractAmendment', { htbh: 'HT-R01', bgbh: 'BG-001', bgrq: '2025-03-31', bgxm: '付款节点', bgq: '一次付清', bgh: '分两期' }],
  ['contractAmendment', 'ContractAmendment', { htbh: 'HT-R02', bgbh: 'BG-002', bgrq: '2025-04-01', bgxm: '服务范围', bgq: '一楼', bgh: '全楼' }],
  ['contractBreach', 'ContractBreach', { htbh: 'HT-R01', wybh: 'WY-001', wyje: '1234.5', wyksrq: '2025-03-31', dfdsr: '乙公司', wyyy: '延期交货' }],
  ['contractBreach', 'ContractBreach', { htbh: 'HT-R02', wybh: 'WY-002', wyje: '100', wyksrq: '2025-04-01', dfdsr: '乙公司', wyyy: '响应超时' }],
  ['contractClaim', 'ContractClaim', { htbh: 'HT-R01', spbh: 'SP-001', spje: '2000', sprq: '2025-03-31', spyy: '质量问题' }],
  ['contractClaim', 'ContractClaim', { htbh: 'HT-R02', spbh: 'SP-002', spje: '300', sprq: '2025-04-01', spyy: '服务中断' }],
]

const names = [
  ['status', 'addStatus', { status: '执行中' }],
  ['status', 'addStatus', { status: '已完成' }],
  ['salesperson', 'addSalesperson', { salesperson: '王五' }],
  ['salesperson', 'addSalesperson', { salesperson: '赵六' }],
]

export async function makeReportFixtures(t) {
  const login = await t.api('/login', { method: 'POST', body: { ...ADMIN, code: '', uuid: '' } })
  const token = login.token
  const post = async (path, body) => assertEqual((await t.api(path, { method: 'POST', body, token })).code, 200, 'made ' + path)
  for (const [list, add, body] of names) await post(`/baseset/${list}/${add}`, body)
  for (const c of contracts) await post('/files/contract/addContract', c)
  for (const [route, name, body] of records) await post(`/files/${route}/add${name}`, body)
}
