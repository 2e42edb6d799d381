import { ElMessage } from 'element-plus'
import request from './request'
import { useUserStore } from '@/store/user'

const ALL = '*:*:*'

// What the pages show: buttons follow the permission strings of /getInfo.
export function hasPermi(value) {
  const perms = useUserStore().permissions
  const wanted = Array.isArray(value) ? value : [value]
  return perms.includes(ALL) || wanted.some((p) => perms.includes(p))
}

export function hasRole(value) {
  const roles = useUserStore().roles
  const wanted = Array.isArray(value) ? value : [value]
  return roles.includes('admin') || wanted.some((r) => roles.includes(r))
}

// What the pages do: before each guarded action the server is asked afresh, since grants may
// have changed since the login.
export async function checkPermission(perm) {
  try {
    const res = await request({
      url: '/common/getMenuRoleByUserId',
      method: 'get',
      params: { roleStr: perm },
      silent: true,
    })
    if (res.code !== 200 || res.data !== true) {
      ElMessage.warning('您没有权限操作该功能！请联系管理员进行授权。')
      return false
    }
    return true
  } catch (e) {
    if (e && e.code === 401) return false
    if (e && e.envelope) {
      ElMessage.warning('您没有权限操作该功能！请联系管理员进行授权。')
      return false
    }
    ElMessage.error('获取权限失败，请稍后重试！')
    return false
  }
}

export const hasPermiDirective = {
  mounted(el, binding) {
    if (!hasPermi(binding.value)) el.parentNode && el.parentNode.removeChild(el)
  },
}
