import request from '@/utils/request'

// The contract register: contracts, their attachments, the column layouts and the pick lists.
const base = '/files/contract'

export const getContract = (id) => request({ url: base + '/' + id, method: 'get' })
export const proposeNumber = (force) => request({ url: base + '/getHtbhAutoSet', method: 'get', params: { Isadd: force ? 'true' : 'false' } })
export const addContract = (data) => request({ url: base + '/addContract', method: 'post', data })
export const updateContract = (data) => request({ url: base + '/updateContract', method: 'post', data })
export const batchUpdate = (data) => request({ url: base + '/batchUpdate', method: 'post', data })
export const getStatistics = (params) => request({ url: base + '/statistics', method: 'get', params, silent: true })

export const listAttachments = (contractId) => request({ url: base + '/attachments/' + contractId, method: 'get' })
export const removeAttachment = (id) => request({ url: base + '/attachments/' + id, method: 'delete' })
// Two files picked together are two posts of an equal-looking form: no repeat guard here.
export function uploadAttachment(file) {
  const form = new FormData()
  form.append('file', file)
  return request({ url: base + '/uploadAttachment', method: 'post', data: form, timeout: 60000, headers: { repeatSubmit: false } })
}

export const listLayout = (tName) => request({ url: '/files/custom/list', method: 'get', params: { tName } })
export const updateLayoutColumn = (data) => request({ url: '/files/custom', method: 'put', data })
export const moveLayoutColumn = (data) => request({ url: '/files/custom/updateFieldIndex', method: 'put', data, headers: { repeatSubmit: false } })

// The pick lists of the contract form. A list answers pages of names under its own key (the
// people lists also carry initials); a tree answers its nodes (pid links) and searches them by
// keyword with the path in fullName.
export const pickLists = {
  htzt: { title: '合同状态', kind: 'list', url: '/baseset/status/listStatusNoPermission', name: 'status' },
  htxs: { title: '合同形式', kind: 'list', url: '/baseset/form/listFormNoPermission', name: 'form' },
  htzxfs: { title: '执行方式', kind: 'list', url: '/baseset/performance/listPerformanceNoPermission', name: 'performance' },
  money_type: { title: '货币类型', kind: 'list', url: '/baseset/currencytype/listCurrencyTypeNoPermission', name: 'currencytype' },
  jsfs: { title: '结算方式', kind: 'list', url: '/baseset/payment/listPaymentNoPermission', name: 'payment' },
  zrr: { title: '责任人', kind: 'list', url: '/baseset/liableParty/listLiablePartyNoPermission', name: 'liableParty', people: true },
  ywy: { title: '业务员', kind: 'list', url: '/baseset/salesperson/listSalespersonNoPermission', name: 'salesperson', people: true },
  htfl: { title: '合同分类', kind: 'tree', base: '/baseset/contractCategory', list: '/listContractCategoryNoPermission', name: 'categoryName' },
  ssxm: { title: '所属项目', kind: 'tree', base: '/baseset/projectType', list: '/listProjectTypeNoPermission', name: 'typeName' },
  zrbm: { title: '责任部门', kind: 'tree', base: '/baseset/liableDepartment', list: '/listLiableDepartmentNoPermission', name: 'departName' },
  htjf: { title: '合同甲方', kind: 'partner' },
  htyf: { title: '合同乙方', kind: 'partner' },
}

export const pickPage = (desc, word, pageNum, pageSize) =>
  request({ url: desc.url, method: 'get', params: { pageNum, pageSize, [desc.name]: word } })
// A people list requires both of its filters to match, so a word is asked for as a name and as
// initials, and the two answers are merged in id order (a negative page size reads every row).
export async function pickPeople(desc, word) {
  const ask = (filter) => request({ url: desc.url, method: 'get', params: { pageNum: 1, pageSize: -1, [filter]: word } })
  const answers = await Promise.all([ask(desc.name), ask('pyjm')])
  const byId = new Map(answers.flatMap((res) => res.rows || []).map((r) => [r.id, r]))
  return [...byId.values()].sort((a, b) => a.id - b.id)
}
export const treeNodes = (desc) => request({ url: desc.base + desc.list, method: 'get' })
export const treeSearch = (desc, keyword) => request({ url: desc.base + '/search', method: 'get', params: { keyword } })
export const partnerSearch = (keyword) => request({ url: '/files/partnerManagement/search', method: 'get', params: { keyword } })
