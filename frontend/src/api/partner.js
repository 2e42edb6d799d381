import request from '@/utils/request'

// The partner register and what its page reads beside it.
const base = '/files/partnerManagement'

export const partnerBase = base

export function getPartner(id) {
  return request({ url: base + '/' + id, method: 'get' })
}

export function addPartner(data) {
  return request({ url: base + '/addPartner', method: 'post', data })
}

export function updatePartner(data) {
  return request({ url: base + '/updatePartner', method: 'put', data })
}

// The switch for proposing numbers, then the proposal itself (empty when none).
export function getWldwIdIsAdd() {
  return request({ url: base + '/getWldwIdIsAdd', method: 'get', silent: true })
}

export function getDwbhAutoSet(isAdd) {
  return request({ url: base + '/getDwbhAutoSet', method: 'get', params: { Isadd: isAdd }, silent: true })
}

export function partnerCategoryTree() {
  return request({ url: '/baseset/partnerCategory/tree', method: 'get' })
}

// The settings row; its partnerLeftWidth is the category panel's share of 24 columns.
export function getBaseSet() {
  return request({ url: '/database/backup/getBaseSet', method: 'get', silent: true })
}

// The initials the server computes for a name, by the rule of the name lists.
export async function pinyinInitials(text) {
  const res = await request({ url: '/common/getPinyinInitials', method: 'get', params: { text }, silent: true })
  return res.data || ''
}
