import request from '@/utils/request'

// The reference data. Every page of a kind is one description over one component: the trees
// over TreePage, the name and people lists over NameListPage. The page's string guards every
// write on the server, so it is also the one the page asks for before each action.

// A tree: its route prefix, its string, the JSON key of a node's name, and the few routes
// that differ (the liable departments add under a path of their own).
export const trees = {
  category: { noun: '合同分类', base: '/baseset/contractCategory', perm: 'baseset:category:list', nameKey: 'categoryName' },
  liableDepartment: {
    noun: '责任部门',
    base: '/baseset/liableDepartment',
    perm: 'baseset:liableDepartment:list',
    nameKey: 'departName',
    addPath: '/addLiableDepartment',
  },
  projectType: { noun: '项目分类', base: '/baseset/projectType', perm: 'baseset:projectType:list', nameKey: 'typeName' },
  partner: { noun: '往来单位分类', base: '/baseset/partnerCategory', perm: 'baseset:partner:list', nameKey: 'partnerName' },
}

export function treeApi(tree) {
  return {
    all: () => request({ url: tree.base + '/tree', method: 'get' }),
    get: (id) => request({ url: tree.base + '/' + id, method: 'get' }),
    add: (name, pid) => request({ url: tree.base + (tree.addPath || ''), method: 'post', data: { [tree.nameKey]: name, pid } }),
    rename: (id, name) => request({ url: tree.base, method: 'put', data: { id, [tree.nameKey]: name } }),
    remove: (id) => request({ url: tree.base + '/' + id, method: 'delete' }),
    clearAll: () => request({ url: tree.base + '/clearAll/all', method: 'delete' }),
  }
}

// A name list: its route prefix and add path, its string, the JSON key of the name (also the
// name filter's key), the export's file prefix; the people lists carry their initials too.
export const nameLists = {
  status: { noun: '合同状态', base: '/baseset/status', addPath: '/addStatus', perm: 'baseset:status:list', nameKey: 'status' },
  form: { noun: '合同形式', base: '/baseset/form', addPath: '/addForm', perm: 'baseset:form:list', nameKey: 'form' },
  performance: {
    noun: '执行方式',
    base: '/baseset/performance',
    addPath: '/addPerformance',
    perm: 'baseset:performance:list',
    nameKey: 'performance',
  },
  currencytype: {
    noun: '货币类型',
    base: '/baseset/currencytype',
    addPath: '/addCurrencyType',
    perm: 'baseset:currencytype:list',
    nameKey: 'currencytype',
  },
  payment: { noun: '结算方式', base: '/baseset/payment', addPath: '/addPayment', perm: 'baseset:payment:list', nameKey: 'payment' },
  liableParty: {
    noun: '责任人',
    base: '/baseset/liableParty',
    addPath: '/addLiableParty',
    perm: 'baseset:liableParty:list',
    nameKey: 'liableParty',
    people: true,
  },
  salesperson: {
    noun: '业务员',
    base: '/baseset/salesperson',
    addPath: '/addSalesperson',
    perm: 'baseset:salesperson:list',
    nameKey: 'salesperson',
    people: true,
  },
}

export function nameListApi(list) {
  return {
    get: (id) => request({ url: list.base + '/' + id, method: 'get' }),
    add: (name) => request({ url: list.base + list.addPath, method: 'post', data: { [list.nameKey]: name } }),
    rename: (id, name) => request({ url: list.base, method: 'put', data: { id, [list.nameKey]: name } }),
  }
}

// The six custom contract fields: their labels, relabelled one by one or all reset.
export const CUSTOM_FIELD_PERM = 'baseset:customField:list'

export function listCustomFields() {
  return request({ url: '/baseset/customField/list', method: 'get' })
}

export function relabelCustomField(id, newName) {
  return request({ url: '/baseset/customField', method: 'put', data: { id, newName } })
}

export function resetCustomFields() {
  return request({ url: '/baseset/customField/resetAll/all', method: 'put' })
}
