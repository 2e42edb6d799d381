// The contract's fields as the form, the search dialog and the batch update show them.
//   key     the record's JSON key; query  the list filter's key when it differs
//   type    text | area | money | date | pick | sfklx | bool
//   group   the form section
//   filled  set by the form itself (who and when), shown but not typed into
export const contractFields = [
  { key: 'htbh', label: '合同编号', type: 'text', group: '基本信息' },
  { key: 'htmc', label: '合同名称', type: 'text', group: '基本信息' },
  { key: 'htfl', label: '合同分类', type: 'pick', group: '基本信息' },
  { key: 'sfklx', label: '收付类型', type: 'sfklx', group: '基本信息' },
  { key: 'htje', label: '合同金额', type: 'money', group: '基本信息' },
  { key: 'money_type', query: 'moneyType', label: '货币类型', type: 'pick', group: '基本信息' },
  { key: 'jsfs', label: '结算方式', type: 'pick', group: '基本信息' },
  { key: 'htqdrq', label: '签订日期', type: 'date', group: '基本信息' },
  { key: 'htzt', label: '合同状态', type: 'pick', group: '基本信息' },
  { key: 'ssxm', label: '所属项目', type: 'pick', group: '基本信息' },
  { key: 'htxs', label: '合同形式', type: 'pick', group: '基本信息' },
  { key: 'htzxfs', label: '执行方式', type: 'pick', group: '基本信息' },
  { key: 'htjf', label: '合同甲方', type: 'pick', group: '合同双方' },
  { key: 'htjf_fzr', query: 'htjfFzr', label: '甲方负责人', type: 'text', group: '合同双方' },
  { key: 'htyf', label: '合同乙方', type: 'pick', group: '合同双方' },
  { key: 'htyf_fzr', query: 'htyfFzr', label: '乙方负责人', type: 'text', group: '合同双方' },
  { key: 'zrbm', label: '责任部门', type: 'pick', group: '执行与责任' },
  { key: 'zrr', label: '责任人', type: 'pick', group: '执行与责任' },
  { key: 'ywy', label: '业务员', type: 'pick', group: '执行与责任' },
  { key: 'start_date', query: 'startDate', label: '开始日期', type: 'date', group: '执行与责任' },
  { key: 'end_date', query: 'endDate', label: '结束日期', type: 'date', group: '执行与责任' },
  { key: 'swhtwz', label: '实物合同位置', type: 'text', group: '执行与责任' },
  { key: 'htsfgd', label: '合同是否归档', type: 'bool', group: '执行与责任' },
  { key: 'htbd', label: '合同标的', type: 'text', group: '内容', wide: true },
  { key: 'htzynr', label: '合同主要内容', type: 'area', group: '内容', wide: true },
  { key: 'htycqk', label: '合同异常情况', type: 'area', group: '内容', wide: true },
  { key: 'remarks', label: '备注', type: 'area', group: '内容', wide: true },
  { key: 'zdy1', label: '自定义字段1', type: 'text', group: '自定义' },
  { key: 'zdy2', label: '自定义字段2', type: 'text', group: '自定义' },
  { key: 'zdy3', label: '自定义字段3', type: 'text', group: '自定义' },
  { key: 'zdy4', label: '自定义字段4', type: 'text', group: '自定义' },
  { key: 'zdy5', label: '自定义字段5', type: 'text', group: '自定义' },
  { key: 'zdy6', label: '自定义字段6', type: 'text', group: '自定义' },
  { key: 'htlrrq', label: '录入日期', type: 'date', group: '录入', filled: true },
  { key: 'lrr', label: '录入人', type: 'text', group: '录入', filled: true },
  { key: 'htxgrq', label: '修改日期', type: 'date', group: '录入', filled: true },
  { key: 'xgr', label: '修改人', type: 'text', group: '录入', filled: true },
]

export const fieldByKey = Object.fromEntries(contractFields.map((f) => [f.key, f]))
export const queryKey = (f) => f.query || f.key

// The range filters: the record's key, then the two query keys.
export const contractRanges = {
  htje: ['htjeBegin', 'htjeEnd'],
  htqdrq: ['htqdrqBegin', 'htqdrqEnd'],
  start_date: ['startDateBegin', 'startDateEnd'],
  end_date: ['endDateBegin', 'endDateEnd'],
  htlrrq: ['htlrrqBegin', 'htlrrqEnd'],
  htxgrq: ['htxgrqBegin', 'htxgrqEnd'],
}

// The text filters of the list request; htsfgd takes "是" or "否".
export const contractFilters = () => ({
  keyword: '',
  seachModle: '',
  htsfgd: '',
  ...Object.fromEntries(contractFields.filter((f) => !contractRanges[f.key] && f.type !== 'bool').map((f) => [queryKey(f), ''])),
})

// The fields the batch update sets, by the keys it accepts.
export const batchFields = ['htfl', 'sfklx', 'money_type', 'jsfs', 'htqdrq', 'htzt', 'ssxm', 'htxs', 'zrbm', 'zrr', 'htjf', 'htjf_fzr', 'htyf', 'htyf_fzr', 'htsfgd', 'ywy']

export const today = () => {
  const d = new Date()
  const p = (n) => String(n).padStart(2, '0')
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`
}

// A date of the record as the page shows it.
export const dayOf = (v) => (v ? String(v).slice(0, 10) : '')
