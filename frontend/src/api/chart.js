import request from '@/utils/request'

// The report routes: GET "/chart/<key>/list", POST "/chart/<key>/export".
export const reportBase = (key) => '/chart/' + key

export function listReport(key, params) {
  return request({ url: reportBase(key) + '/list', method: 'get', params })
}

// The pick lists of the search dialogs: every name of one reference list (a negative page
// size reads every row), unguarded.
const pickLists = {
  status: { url: '/baseset/status/listStatusNoPermission', name: 'status' },
  payment: { url: '/baseset/payment/listPaymentNoPermission', name: 'payment' },
  currencytype: { url: '/baseset/currencytype/listCurrencyTypeNoPermission', name: 'currencytype' },
  salesperson: { url: '/baseset/salesperson/listSalespersonNoPermission', name: 'salesperson' },
}

export async function pickNames(kind) {
  const list = pickLists[kind]
  try {
    const res = await request({ url: list.url, method: 'get', params: { pageSize: -1 }, silent: true })
    return (res.rows || []).map((r) => r[list.name]).filter(Boolean)
  } catch {
    return []
  }
}

// Contracts counted by one dimension ("htfl", "htzt", "zrbm", ...) under the contract filters.
export function contractChartData(type, params) {
  return request({ url: '/files/contract/getContractChartData', method: 'get', params: { ...params, type } })
}

export async function settingInfo() {
  try {
    const res = await request({ url: '/system/setting/info', method: 'get', silent: true })
    return res.data || {}
  } catch {
    return {}
  }
}
