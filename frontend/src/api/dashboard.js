import request from '@/utils/request'

// urgentLimit: only that many first urgent items come back; "urgentTotal" counts them all.
export function getDashboard(days = 30, urgentLimit) {
  return request({ url: '/files/contract/dashboard', method: 'get', params: { days, urgentLimit }, silent: true })
}

// type: "htfl" (category), "htzt" (status) or "zrbm" (department): [{ name, count, percentage }]
export function getContractChartData(type) {
  return request({ url: '/files/contract/getContractChartData', method: 'get', params: { type }, silent: true })
}

export function recentOperations() {
  return request({ url: '/system/operlog/list', method: 'get', params: { pageNum: 1, pageSize: 5 }, silent: true })
}
