import request from '@/utils/request'

export const userBase = '/system/user'

export function changeUserStatus(userId, status) {
  return request({ url: userBase + '/changeStatus', method: 'put', data: { userId, status } })
}

export function resetUserPwd(userId, password) {
  return request({ url: userBase + '/resetPwd', method: 'put', data: { userId, password } })
}

export function resetUserPwdBatch(ids, password) {
  return request({ url: userBase + '/resetPwdBatchByIds', method: 'put', data: { ids, password } })
}
