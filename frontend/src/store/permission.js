import { defineStore } from 'pinia'
import request from '@/utils/request'
import Layout from '@/layout/index.vue'
import ParentView from '@/layout/ParentView.vue'
import InnerLink from '@/layout/InnerLink.vue'
import { constantRoutes, dynamicRoutes } from '@/router/routes'
import { hasPermi } from '@/utils/permission'

// Page modules by their path below views/, as the menu rows name them ("system/user/index").
const modules = import.meta.glob('../views/**/*.vue')

export function loadView(component) {
  const key = `../views/${component}.vue`
  if (modules[key]) return modules[key]
  const alt = `../views/${component}/index.vue`
  if (modules[alt]) return modules[alt]
  return modules['../views/error/404.vue']
}

// The menu administration page is never offered.
function dropped(entry) {
  return (entry.meta && entry.meta.title === '菜单管理') || entry.component === 'system/menu/index'
}

function joinPath(base, path) {
  if (/^https?:\/\//.test(path) || path.startsWith('/')) return path
  return (base.endsWith('/') ? base : base + '/') + path
}

// Router entries of /getRouters become routes; the side bar reads the same tree.
function toRoutes(entries, parentPath = '') {
  const out = []
  for (const entry of entries || []) {
    if (!entry || dropped(entry)) continue
    const route = {
      path: entry.path || '',
      name: entry.name || undefined,
      hidden: Boolean(entry.hidden),
      alwaysShow: Boolean(entry.alwaysShow),
      meta: { ...(entry.meta || {}), noRedirect: entry.redirect === 'noRedirect' },
    }
    if (entry.query) {
      try { route.query = JSON.parse(entry.query) } catch { route.query = undefined }
    }
    if (entry.component === 'Layout') route.component = Layout
    else if (entry.component === 'ParentView') route.component = ParentView
    else if (entry.component === 'InnerLink') route.component = InnerLink
    else route.component = loadView(entry.component)
    const full = joinPath(parentPath, route.path)
    if (entry.children && entry.children.length) {
      route.children = toRoutes(entry.children, full)
      const first = route.children.find((c) => !c.hidden) || route.children[0]
      if (first) route.redirect = joinPath(full, first.path)
    }
    route.fullPath = full
    out.push(route)
  }
  return out
}

function filterDynamic(routes) {
  return routes.filter((r) => !r.permissions || hasPermi(r.permissions))
}

export const usePermissionStore = defineStore('permission', {
  state: () => ({ routes: [], sidebarRouters: [], addedNames: [] }),
  actions: {
    async generateRoutes() {
      const res = await request({ url: '/getRouters', method: 'get' })
      const menuRoutes = toRoutes(res.data || [])
      this.sidebarRouters = menuRoutes
      this.routes = constantRoutes.concat(menuRoutes)
      return { menuRoutes, extra: filterDynamic(dynamicRoutes) }
    },
    reset() {
      this.routes = []
      this.sidebarRouters = []
    },
  },
})
