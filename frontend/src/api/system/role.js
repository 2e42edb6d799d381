import request from '@/utils/request'

export const roleBase = '/system/role'

export function getRole(roleId) {
  return request({ url: roleBase + '/' + roleId, method: 'get' })
}

export function addRole(data) {
  return request({ url: roleBase, method: 'post', data })
}

export function updateRole(data) {
  return request({ url: roleBase, method: 'put', data })
}

export function changeRoleStatus(roleId, status) {
  return request({ url: roleBase + '/changeStatus', method: 'put', data: { roleId, status } })
}

// The whole menu tree, and the tree with the role's checked menus.
export function menuTreeselect() {
  return request({ url: '/system/menu/treeselect', method: 'get' })
}

export function roleMenuTreeselect(roleId) {
  return request({ url: '/system/menu/roleMenuTreeselect/' + roleId, method: 'get' })
}

// The users of a role and their grant.
export const allocatedListUrl = roleBase + '/authUser/allocatedList'
export const unallocatedListUrl = roleBase + '/authUser/unallocatedList'

export function cancelAuthUser(roleId, userId) {
  return request({ url: roleBase + '/authUser/cancel', method: 'put', data: { roleId: String(roleId), userId } })
}

export function cancelAuthUsers(roleId, userIds) {
  return request({ url: roleBase + '/authUser/cancelAll', method: 'put', params: { roleId, userIds: userIds.join(',') } })
}

export function selectAuthUsers(roleId, userIds) {
  return request({ url: roleBase + '/authUser/selectAll', method: 'put', params: { roleId, userIds: userIds.join(',') } })
}
