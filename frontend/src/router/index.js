import { createRouter, createWebHistory } from 'vue-router'
import { constantRoutes, notFoundRoute } from './routes'

const router = createRouter({
  history: createWebHistory(),
  routes: [...constantRoutes, notFoundRoute],
  scrollBehavior: () => ({ top: 0 }),
})

export default router
