// What the clear page offers, grouped as the data belong together; `key` is the request's flag.
export const clearGroups = [
  {
    title: '基础资料',
    items: [
      { key: 'isStatus', label: '合同状态' },
      { key: 'isForm', label: '合同形式' },
      { key: 'isPerformance', label: '执行方式' },
      { key: 'isPayment', label: '结算方式' },
      { key: 'isCurrencytype', label: '货币类型' },
      { key: 'isLiableDepartment', label: '责任部门' },
      { key: 'isLiableParty', label: '责任人' },
      { key: 'isSalesperson', label: '业务员' },
      { key: 'isProjectType', label: '项目分类' },
      { key: 'isCategory', label: '合同分类' },
      { key: 'isPartner', label: '往来单位分类' },
    ],
  },
  {
    title: '往来单位',
    items: [{ key: 'isPartnerManagement', label: '往来单位资料' }],
  },
  {
    title: '合同',
    items: [
      { key: 'isContract', label: '合同资料', note: '连同全部收付款、执行、变更、违约、索赔记录和合同附件' },
      { key: 'isPaymentInfo', label: '收付款记录', record: true },
      { key: 'isExecutionInfo', label: '执行情况', record: true },
      { key: 'isAmendmentInfo', label: '变更情况', record: true },
      { key: 'isBreachInfo', label: '违约情况', record: true },
      { key: 'isClaimInfo', label: '索赔情况', record: true },
    ],
  },
  {
    title: '用户与日志',
    items: [
      { key: 'isUsers', label: '用户', note: '保留管理员 admin，删除其他用户的头像' },
      { key: 'isRole', label: '角色', note: '保留管理员角色' },
      { key: 'isOperLog', label: '操作日志' },
      { key: 'isLoginLog', label: '登录日志' },
    ],
  },
]

// The records of a date range, each by its own date; a contract by the day it was signed.
export const datedItems = [
  { key: 'isContractByDate', label: '合同资料', by: '签订日期', note: '连同合同附件' },
  { key: 'isPaymentInfoByDate', label: '收付款记录', by: '收付款日期' },
  { key: 'isExecutionInfoByDate', label: '执行情况', by: '执行日期' },
  { key: 'isAmendmentInfoByDate', label: '变更情况', by: '变更日期' },
  { key: 'isBreachInfoByDate', label: '违约情况', by: '违约开始日期' },
  { key: 'isClaimInfoByDate', label: '索赔情况', by: '索赔日期' },
]
