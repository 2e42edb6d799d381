import NProgress from 'nprogress'
import 'nprogress/nprogress.css'
import { ElMessage } from 'element-plus'
import router from './index'
import { getToken } from '@/utils/auth'
import { useUserStore } from '@/store/user'
import { usePermissionStore } from '@/store/permission'
import { useSettingsStore } from '@/store/settings'
import { useTagsViewStore } from '@/store/tagsView'
import { setInMainPage } from '@/utils/shell'

NProgress.configure({ showSpinner: false })

const added = []

function removeMenuRoutes() {
  while (added.length) added.pop()()
}

export function installGuard() {
  router.beforeEach(async (to) => {
    NProgress.start()
    const user = useUserStore()
    if (getToken()) {
      useSettingsStore().setTitle(to.meta && to.meta.title)
      if (to.path === '/login') {
        // Going back to the login page ends the login.
        await user.logOut()
        removeMenuRoutes()
        usePermissionStore().reset()
        useTagsViewStore().clear()
        return true
      }
      if (user.roles.length === 0) {
        try {
          await user.getInfo()
          const { menuRoutes, extra } = await usePermissionStore().generateRoutes()
          removeMenuRoutes()
          for (const r of [...menuRoutes, ...extra]) added.push(router.addRoute(r))
          // Resolved again now that the menu routes exist.
          return { path: to.path, query: to.query, hash: to.hash, replace: true }
        } catch (e) {
          await user.logOut()
          removeMenuRoutes()
          if (e && e.message) ElMessage.error(e.message)
          return { path: '/login' }
        }
      }
      return true
    }
    if (to.path === '/login') return true
    return { path: '/login', query: { redirect: to.fullPath } }
  })

  router.afterEach((to) => {
    NProgress.done()
    setInMainPage(to.path !== '/login')
    if (getToken()) useTagsViewStore().add(to)
    else useSettingsStore().setTitle(to.meta && to.meta.title)
  })

  router.onError(() => NProgress.done())
}

export function resetMenuRoutes() {
  removeMenuRoutes()
}
