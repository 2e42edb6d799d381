// The report pages, each one description over components/report/ReportPage.vue:
//   key        the route key: GET "/chart/<key>/list", POST "/chart/<key>/export", and the
//              permission strings "chart:<key>:export" and "chart:<key>:print"
//   title      the page's and the printout's title
//   printStem  the storage keys "<stem>-print-settings" and "<stem>-print-col-settings"
//   columns    { prop, label, width (characters), kind (a cell kind of utils/cells.js: 'code' a
//              number, 'name' a short name), sum (totalled) }
//   print      the columns printed by default (打印列 adds the others)
//   search     the search dialog's fields: { field, label } a text, with `pick` (a reference
//              list) or `options`; { range, label, kind: 'date' | 'amount' } two bounds
//              <range>Begin and <range>End; kind 'archived' the archived flag, 'days' a number
//   quick      the fields also shown above the list
//   rowKey     the table's row key; idKey the key the chosen rows are exported by, or
//   selections (rows) => the export's "selections" for the chosen rows
//   variants   tabs, each { name, label, title, params, columns, print }
//   initial    async () => query values to start from
import { settingInfo } from '@/api/chart'

const col = (prop, label, width, kind, sum) => ({ prop, label, width: width * 8 + 16, kind, sum })
const amount = (prop, label, width, sum = true) => col(prop, label, width, 'amount', sum)
const date = (prop, label) => col(prop, label, 12, 'date')
const code = (prop, label) => col(prop, label, 20, 'code')
const name = (prop, label, width = 12) => col(prop, label, width, 'name')
const text = (field, label, more) => ({ field, label, ...more })
const dates = (range, label) => ({ range, label, kind: 'date' })
const bounds = (range, label) => ({ range, label, kind: 'amount' })
const archived = { field: 'htsfgd', label: '是否归档', kind: 'archived' }

const entered = [name('lrr', '录入人'), date('lrrq', '录入日期'), name('xgr', '修改人'), date('xgrq', '修改日期')]
const contractOf = [code('htbh', '合同编号'), col('htmc', '合同名称', 30)]
const htzt = text('htzt', '合同状态', { pick: 'status' })
const sfklx = text('sfklx', '收付类型', { options: ['收款', '付款'] })
// The contract filters every detail report offers first.
const contractFilters = [text('htbh', '合同编号'), text('htmc', '合同名称'), text('htfl', '合同分类'), text('ssxm', '所属项目'), htzt, text('zrbm', '责任部门')]

const sumColumns = [
  col('htfl', '合同分类', 26), amount('htje', '合同金额', 14), name('moneyType', '货币类型', 10), name('sfklx', '收付类型', 10),
  amount('sjje', '实际金额', 15), amount('sqje', '所欠金额', 15), amount('fpje', '发票金额', 15), amount('wkpje', '未开票金额', 15),
]
const sumSearch = (extra = []) => [
  text('htbh', '合同编号'), text('htmc', '合同名称'), text('htfl', '合同分类'), text('htjf', '合同甲方'), text('htyf', '合同乙方'), ...extra,
  text('ssxm', '所属项目'), htzt, text('moneyType', '货币类型', { pick: 'currencytype' }), sfklx, text('sfbh', '收付编号'),
  text('jsfs', '结算方式', { pick: 'payment' }), text('remarks', '收付备注'),
  bounds('htje', '合同金额'), bounds('fpje', '发票金额'), bounds('sjje', '实际金额'), bounds('sqje', '所欠金额'), bounds('wkpje', '未开票金额'),
]

export const paymentInfo = {
  key: 'paymentInfo',
  title: '合同收付款明细',
  printStem: 'payment',
  columns: [
    ...contractOf, col('htfl', '合同分类', 26), amount('htje', '合同金额', 14, false), name('moneyType', '货币类型', 10), name('sfklx', '收付类型', 10),
    code('sfbh', '收付编号'), name('jsfs', '结算方式', 13), date('sfrq', '收付日期'), amount('fpje', '发票金额', 15), amount('sjje', '实际金额', 15),
    col('remarks', '备注', 18), ...entered,
  ],
  print: ['htbh', 'htmc', 'sfklx', 'sfbh', 'sfrq', 'jsfs', 'fpje', 'sjje'],
  search: [
    text('htbh', '合同编号'), text('htmc', '合同名称'), text('htfl', '合同分类'), text('htjf', '合同甲方'), text('htyf', '合同乙方'),
    text('ssxm', '所属项目'), htzt, text('moneyType', '货币类型', { pick: 'currencytype' }), sfklx, text('sfbh', '收付编号'),
    text('jsfs', '结算方式', { pick: 'payment' }), text('remarks', '备注'), text('lrr', '录入人'), text('xgr', '修改人'),
    bounds('htje', '合同金额'), bounds('fpje', '发票金额'), bounds('sjje', '实际金额'),
    dates('sfrq', '收付日期'), dates('lrrq', '录入日期'), dates('xgrq', '修改日期'),
  ],
  quick: ['htbh', 'htmc', 'sfrq'],
}

export const paymentSum = {
  key: 'paymentSum',
  title: '合同收付款汇总',
  printStem: 'paymentSum',
  rowKey: 'htbh',
  idKey: 'htbh',
  columns: [...contractOf, ...sumColumns],
  print: ['htbh', 'htmc', 'htje', 'sjje', 'sqje', 'fpje', 'wkpje'],
  search: sumSearch(),
  quick: ['htbh', 'htmc', 'sfklx'],
}

export const partnerSum = {
  key: 'partnerSum',
  title: '往来单位收付款汇总',
  printStem: 'partnerSum',
  rowKey: 'unitKey',
  selections: (rows) => JSON.stringify(rows.map((r) => ({ htjf: r.htjf, htyf: r.htyf }))),
  columns: [col('htjf', '合同甲方', 22), col('htyf', '合同乙方', 30), ...sumColumns],
  print: ['htjf', 'htyf', 'htje', 'sjje', 'sqje', 'fpje', 'wkpje'],
  search: sumSearch(),
  quick: ['htjf', 'htyf', 'sfklx'],
}

export const salespersonSum = {
  key: 'salespersonSum',
  title: '业务员业绩汇总',
  printStem: 'salespersonSum',
  rowKey: 'ywy',
  // Names as stored, blanks kept; the salesperson left empty alone is sent as two empty names,
  // since an empty text would choose everyone.
  selections: (rows) => rows.map((r) => r.ywy).join(',') || ',',
  columns: [name('ywy', '业务员', 16), ...sumColumns],
  print: ['ywy', 'sfklx', 'htje', 'sjje', 'sqje', 'fpje', 'wkpje'],
  search: sumSearch([text('ywy', '业务员', { pick: 'salesperson' })]),
  quick: ['ywy', 'htfl', 'sfklx'],
}

export const executionInfo = {
  key: 'executionInfo',
  title: '合同执行情况',
  printStem: 'execution',
  columns: [
    ...contractOf, col('htfl', '合同分类', 26), amount('htje', '合同金额', 14, false), name('htzt', '合同状态'),
    date('zxrq', '执行日期'), name('zxjd', '执行进度'), name('zrr', '执行责任人', 14), col('htzxqksm', '执行情况说明', 30), ...entered,
  ],
  print: ['htbh', 'htmc', 'zxrq', 'zxjd', 'zrr', 'htzxqksm'],
  search: [
    text('htbh', '合同编号'), text('htmc', '合同名称'), text('htfl', '合同分类'), text('htjf', '合同甲方'), text('htyf', '合同乙方'),
    text('ssxm', '所属项目'), htzt, text('jsfs', '结算方式', { pick: 'payment' }), text('zrbm', '责任部门'),
    text('zxjd', '执行进度'), text('zrr', '执行责任人'), text('htzxqksm', '执行情况说明'), archived,
    bounds('htje', '合同金额'), dates('zxrq', '执行日期'),
  ],
  quick: ['htbh', 'htmc', 'zxrq'],
}

export const amendmentInfo = {
  key: 'amendmentInfo',
  title: '合同变更情况',
  printStem: 'amendment',
  columns: [
    ...contractOf, amount('htje', '合同金额', 14, false), code('bgbh', '变更编号'), date('bgrq', '变更日期'), name('bgxm', '变更项目', 14),
    col('bgq', '变更前', 20, 'amended'), col('bgh', '变更后', 20, 'amended'), col('bgsm', '变更说明', 30), name('sqr', '申请人'), date('sqrq', '申请日期'),
    name('pzr', '批准人'), date('pzrq', '批准日期'), col('remarks', '备注', 20), ...entered,
  ],
  print: ['htbh', 'htmc', 'bgbh', 'bgrq', 'bgxm', 'bgq', 'bgh', 'sqr'],
  search: [
    ...contractFilters, text('bgxm', '变更项目'), text('bgq', '变更前'), text('bgh', '变更后'), text('bgsm', '变更说明'),
    text('sqr', '申请人'), text('pzr', '批准人'), text('remarks', '备注'), archived,
    dates('bgrq', '变更日期'), dates('sqrq', '申请日期'), dates('pzrq', '批准日期'),
  ],
  quick: ['htbh', 'htmc', 'bgrq'],
}

export const breachInfo = {
  key: 'breachInfo',
  title: '合同违约情况',
  printStem: 'breach',
  columns: [
    ...contractOf, amount('htje', '合同金额', 14, false), code('wybh', '违约编号'), col('dfdsr', '对方当事人', 20), name('htjd', '合同阶段'),
    amount('wyje', '违约金额', 14), col('wyyy', '违约原因', 30), col('clcx', '处理程序', 20), col('cljg', '处理结果', 30),
    date('wyksrq', '违约开始时间'), date('wyjsrq', '违约结束时间'), col('remarks', '备注', 20), ...entered,
  ],
  print: ['htbh', 'htmc', 'wybh', 'dfdsr', 'wyje', 'wyyy', 'wyksrq'],
  search: [
    ...contractFilters, text('dfdsr', '对方当事人'), text('htjd', '合同阶段'), text('wyyy', '违约原因'), text('clcx', '处理程序'),
    text('cljg', '处理结果'), text('remarks', '备注'), archived,
    bounds('wyje', '违约金额'), dates('wyksrq', '违约开始时间'), dates('wyjsrq', '违约结束时间'),
  ],
  quick: ['htbh', 'htmc', 'wyksrq'],
}

export const claimInfo = {
  key: 'claimInfo',
  title: '合同索赔情况',
  printStem: 'claim',
  columns: [
    ...contractOf, amount('htje', '合同金额', 14, false), code('spbh', '索赔编号'), date('sprq', '索赔日期'), col('spyj', '索赔依据', 20),
    name('spfs', '索赔方式', 14), amount('spje', '索赔金额', 14), col('spyy', '索赔原因', 30), col('remarks', '备注', 20), ...entered,
  ],
  print: ['htbh', 'htmc', 'spbh', 'sprq', 'spfs', 'spje', 'spyy'],
  search: [
    ...contractFilters, text('spyj', '索赔依据'), text('spfs', '索赔方式'), text('spyy', '索赔原因'), text('remarks', '备注'), archived,
    bounds('spje', '索赔金额'), dates('sprq', '索赔日期'),
  ],
  quick: ['htbh', 'htmc', 'sprq'],
}

const startOrEnd = [
  ...contractOf, date('start_date', '开始日期'), date('end_date', '结束日期'), col('htfl', '合同分类', 26), name('sfklx', '收付类型'),
  amount('htje', '合同金额', 14), name('money_type', '货币类型'), name('jsfs', '结算方式'), date('htqdrq', '签订日期'), name('htzt', '合同状态'),
]
const startOrEndPrint = ['htbh', 'htmc', 'start_date', 'end_date', 'sfklx', 'htje', 'htzt']

export const contractRemind = {
  key: 'contractRemind',
  title: '合同提醒',
  printStem: 'contractRemind',
  variants: [
    { name: 'starting', label: '即将开始的合同', title: '即将开始的合同', params: { remindType: 'starting' }, columns: startOrEnd, print: startOrEndPrint },
    { name: 'ending', label: '即将结束的合同', title: '即将结束的合同', params: { remindType: 'ending' }, columns: startOrEnd, print: startOrEndPrint },
    {
      name: 'expiring',
      label: '即将结束的合同应收（应付）款',
      title: '即将结束的合同应收（应付）款',
      params: { remindType: 'expiring' },
      columns: [
        ...contractOf, date('end_date', '合同结束日期'), name('sfklx', '收付类型'), amount('htje', '合同金额', 16), name('money_type', '货币类型'),
        amount('ysyfje', '已收(已付)金额', 16), amount('wswfje', '未收(未付)金额', 16), col('htfl', '合同分类', 26),
      ],
      print: ['htbh', 'htmc', 'end_date', 'sfklx', 'htje', 'ysyfje', 'wswfje'],
    },
  ],
  search: [{ field: 'remindDays', label: '提醒天数', kind: 'days' }],
  quick: ['remindDays'],
  // The window starts as the settings' reminder days.
  initial: async () => {
    const days = Number((await settingInfo()).httxDays)
    return { remindDays: days > 0 ? days : 10 }
  },
}
