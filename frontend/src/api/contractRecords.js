import request from '@/utils/request'

// The five kinds of record that hang under a contract number. Each kind is one description;
// the records component shows and edits them all the same way.
//   key, label      the tab and the permission strings ("files:<key>:add", …); title the dialog's noun
//   route           the route prefix under "/files", also the export file name's start
//   number          the record's own number field, and proposal its numbering route
//   columns         the table: prop, label, kind (a cell kind of utils/cells.js; 'code' a number),
//                   width (the least width of a text column, utils/columnWidth.js)
//   fields          the dialog: key, label, kind ('text', 'textarea', 'date', 'money', 'pick',
//                   'item', 'before', 'after'), required, options (a pick list's route and key)
const entry = [
  { prop: 'lrr', label: '录入人', width: 80 },
  { prop: 'lrrq', label: '录入日期', kind: 'date' },
]

const KINDS = [
  {
    key: 'payment',
    label: '收付款',
    title: '收付款记录',
    route: 'paymentHistory',
    number: 'sfbh',
    proposal: 'getSfbhAutoSet',
    columns: [
      { prop: 'sfbh', label: '收付编号', kind: 'code' },
      { prop: 'jsfs', label: '结算方式', width: 96 },
      { prop: 'sfrq', label: '收付日期', kind: 'date' },
      { prop: 'fpje', label: '发票金额', kind: 'amount' },
      { prop: 'sjje', label: '实际金额', kind: 'amount' },
      { prop: 'remarks', label: '备注' },
      ...entry,
    ],
    fields: [
      { key: 'sfbh', label: '收付编号', required: true },
      { key: 'jsfs', label: '结算方式', kind: 'pick', options: { url: '/baseset/payment/listPaymentNoPermission', key: 'payment' } },
      { key: 'sfrq', label: '收付日期', kind: 'date', required: true },
      { key: 'fpje', label: '发票金额', kind: 'money' },
      { key: 'sjje', label: '实际金额', kind: 'money', required: true },
      { key: 'remarks', label: '备注', kind: 'textarea' },
    ],
  },
  {
    key: 'execution',
    label: '执行情况',
    title: '执行情况',
    route: 'contractExecution',
    columns: [
      { prop: 'zxrq', label: '执行日期', kind: 'date' },
      { prop: 'htzxqksm', label: '执行情况说明' },
      { prop: 'zxjd', label: '执行进度', width: 140 },
      { prop: 'zrr', label: '执行责任人', width: 110 },
      ...entry,
    ],
    fields: [
      { key: 'zxrq', label: '执行日期', kind: 'date', required: true },
      { key: 'zxjd', label: '执行进度' },
      { key: 'zrr', label: '执行责任人', kind: 'pick', options: { url: '/baseset/liableParty/listLiablePartyNoPermission', key: 'liableParty' } },
      { key: 'htzxqksm', label: '执行情况说明', kind: 'textarea', required: true },
    ],
  },
  {
    key: 'amendment',
    label: '变更',
    title: '合同变更',
    route: 'contractAmendment',
    number: 'bgbh',
    proposal: 'getBgbhAutoSet',
    columns: [
      { prop: 'bgbh', label: '变更编号', kind: 'code' },
      { prop: 'bgxm', label: '变更项目', width: 110 },
      { prop: 'bgq', label: '变更前', width: 130, kind: 'amended' },
      { prop: 'bgh', label: '变更后', width: 130, kind: 'amended' },
      { prop: 'bgsm', label: '变更说明' },
      { prop: 'bgrq', label: '变更日期', kind: 'date' },
      { prop: 'sqr', label: '申请人', width: 90 },
      { prop: 'pzr', label: '批准人', width: 90 },
      ...entry,
    ],
    fields: [
      { key: 'bgbh', label: '变更编号', required: true },
      { key: 'bgrq', label: '变更日期', kind: 'date', required: true },
      { key: 'bgxm', label: '变更项目', kind: 'item', required: true },
      { key: 'bgq', label: '变更前', kind: 'before' },
      { key: 'bgh', label: '变更后', kind: 'after' },
      { key: 'sqr', label: '申请人' },
      { key: 'sqrq', label: '申请日期', kind: 'date' },
      { key: 'pzr', label: '批准人' },
      { key: 'pzrq', label: '批准日期', kind: 'date' },
      { key: 'bgsm', label: '变更说明', kind: 'textarea' },
      { key: 'remarks', label: '备注', kind: 'textarea' },
    ],
  },
  {
    key: 'breach',
    label: '违约',
    title: '合同违约',
    route: 'contractBreach',
    number: 'wybh',
    proposal: 'getWybhAutoSet',
    columns: [
      { prop: 'wybh', label: '违约编号', kind: 'code' },
      { prop: 'dfdsr', label: '对方当事人', width: 130 },
      { prop: 'htjd', label: '合同阶段', width: 100 },
      { prop: 'wyje', label: '违约金额', kind: 'amount' },
      { prop: 'wyyy', label: '违约原因' },
      { prop: 'cljg', label: '处理结果' },
      { prop: 'wyksrq', label: '违约开始时间', kind: 'date' },
      { prop: 'wyjsrq', label: '违约结束时间', kind: 'date' },
      ...entry,
    ],
    fields: [
      { key: 'wybh', label: '违约编号', required: true },
      { key: 'dfdsr', label: '对方当事人' },
      { key: 'htjd', label: '合同阶段' },
      { key: 'wyje', label: '违约金额', kind: 'money' },
      { key: 'wyksrq', label: '违约开始时间', kind: 'date' },
      { key: 'wyjsrq', label: '违约结束时间', kind: 'date' },
      { key: 'wyyy', label: '违约原因', kind: 'textarea' },
      { key: 'clcx', label: '处理程序', kind: 'textarea' },
      { key: 'cljg', label: '处理结果', kind: 'textarea' },
      { key: 'remarks', label: '备注', kind: 'textarea' },
    ],
  },
  {
    key: 'claim',
    label: '索赔',
    title: '合同索赔',
    route: 'contractClaim',
    number: 'spbh',
    proposal: 'getSpbhAutoSet',
    columns: [
      { prop: 'spbh', label: '索赔编号', kind: 'code' },
      { prop: 'sprq', label: '索赔日期', kind: 'date' },
      { prop: 'spfs', label: '索赔方式', width: 110 },
      { prop: 'spje', label: '索赔金额', kind: 'amount' },
      { prop: 'spyj', label: '索赔依据' },
      { prop: 'spyy', label: '索赔原因' },
      ...entry,
    ],
    fields: [
      { key: 'spbh', label: '索赔编号', required: true },
      { key: 'sprq', label: '索赔日期', kind: 'date', required: true },
      { key: 'spfs', label: '索赔方式' },
      { key: 'spje', label: '索赔金额', kind: 'money' },
      { key: 'spyj', label: '索赔依据', kind: 'textarea' },
      { key: 'spyy', label: '索赔原因', kind: 'textarea' },
      { key: 'remarks', label: '备注', kind: 'textarea' },
    ],
  },
]

// The routes and strings each kind's name gives.
export const RECORD_KINDS = KINDS.map((k) => ({
  ...k,
  base: '/files/' + k.route,
  save: k.route[0].toUpperCase() + k.route.slice(1),
  perm: 'files:' + k.key,
}))

// The items an amendment may change, with the contract column each one writes.
export const AMENDABLE_ITEMS = [
  { label: '合同名称', column: 'htmc' },
  { label: '合同分类', column: 'htfl' },
  { label: '所属项目', column: 'ssxm' },
  { label: '合同形式', column: 'htxs' },
  { label: '执行方式', column: 'htzxfs' },
  { label: '收付类型', column: 'sfklx' },
  { label: '结算方式', column: 'jsfs' },
  { label: '货币类型', column: 'money_type' },
  { label: '合同金额', column: 'htje', kind: 'money' },
  { label: '责任部门', column: 'zrbm' },
  { label: '责任人', column: 'zrr' },
  { label: '业务员', column: 'ywy' },
  { label: '合同标的', column: 'htbd' },
  { label: '签订日期', column: 'htqdrq', kind: 'date' },
  { label: '开始日期', column: 'start_date', kind: 'date' },
  { label: '结束日期', column: 'end_date', kind: 'date' },
  { label: '合同甲方', column: 'htjf' },
  { label: '合同乙方', column: 'htyf' },
  { label: '合同主要内容', column: 'htzynr', kind: 'textarea' },
]

export function amendableItem(label) {
  return AMENDABLE_ITEMS.find((i) => i.label === label)
}

// A blank record of the kind under contract number `htbh`, entered by `user` today.
export function blankRecord(kind, htbh, user, today) {
  const record = { id: 0, htbh, lrr: user, lrrq: today }
  for (const f of kind.fields) record[f.key] = ''
  return record
}

export function getRecord(kind, id) {
  return request({ url: `${kind.base}/${id}`, method: 'get' })
}

// The proposed number of a new record, or the empty text when numbers are not proposed.
export async function proposeNumber(kind) {
  const res = await request({ url: `${kind.base}/${kind.proposal}`, method: 'get', silent: true })
  return res.data || ''
}

// Amounts go as the decimal texts typed; an empty one is no amount.
export function saveRecord(kind, record) {
  const verb = record.id ? 'update' : 'add'
  const data = { ...record }
  for (const f of kind.fields) if (f.kind === 'money' && data[f.key] === '') data[f.key] = null
  return request({ url: `${kind.base}/${verb}${kind.save}`, method: 'post', data })
}

// The exact decimal text of what the contract's payments sum to.
export async function getPaidSum(htbh) {
  const res = await request({ url: '/files/paymentHistory/getSjjeSum', method: 'get', params: { htbh } })
  return String(res.data ?? '0')
}

export function getContract(id) {
  return request({ url: `/files/contract/${id}`, method: 'get' })
}

// The names of a reference list for a pick field, with their initials where the list has them.
export async function getPickList({ url, key }) {
  const res = await request({ url, method: 'get', params: { pageNum: 1, pageSize: 1000 }, silent: true })
  return (res.rows || res.data || []).filter((r) => r[key]).map((r) => ({ name: r[key], pyjm: r.pyjm || '' }))
}
