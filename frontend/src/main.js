import { createApp } from 'vue'
import ElementPlus from 'element-plus'
import zhCn from 'element-plus/es/locale/lang/zh-cn'
import 'element-plus/dist/index.css'
import 'element-plus/theme-chalk/dark/css-vars.css'
import './styles/index.css'
import App from './App.vue'
import pinia from './store'
import router from './router'
import { installGuard } from './router/guard'
import { hasPermiDirective } from './utils/permission'
import { storeBaseUrl } from './utils/baseUrl'
import { refreshBaseUrl, setReLoginHandler } from './utils/request'
import { hideSplash } from './utils/shell'
import { session, VISITED_KEY } from './utils/storage'
import { initScheme } from './utils/scheme'
import { useUserStore } from './store/user'
import { useAppStore } from './store/app'

initScheme()
storeBaseUrl()
refreshBaseUrl()

const app = createApp(App)
app.use(pinia)

// Every start of the program begins at the login page.
if (!session.get(VISITED_KEY)) {
  useUserStore().resetLogin()
  session.set(VISITED_KEY, 'true')
}

app.use(ElementPlus, { locale: zhCn, size: useAppStore().size })
app.directive('hasPermi', hasPermiDirective)
app.use(router)
installGuard()
setReLoginHandler(() => {
  useUserStore().resetLogin()
  router.push('/login')
})
app.mount('#app')

// Two frames after the router is ready the first page has painted: end the overlay and let the
// shell close its splash window.
router.isReady().finally(() => {
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      if (window.__startupOverlay) window.__startupOverlay.end()
      hideSplash()
    }),
  )
})
