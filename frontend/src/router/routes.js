import Layout from '@/layout/index.vue'

// Routes that need no menu row. Pages of the menu tree are added after the login.
export const constantRoutes = [
  { path: '/redirect', component: Layout, hidden: true, children: [{ path: '/redirect/:path(.*)', component: () => import('@/views/redirect/index.vue') }] },
  { path: '/login', name: 'Login', component: () => import('@/views/login.vue'), hidden: true, meta: { title: '登录' } },
  { path: '/401', component: () => import('@/views/error/401.vue'), hidden: true, meta: { title: '无权访问' } },
  { path: '', redirect: '/login', hidden: true },
  {
    path: '/index',
    component: Layout,
    hidden: true,
    children: [{ path: '', name: 'Index', component: () => import('@/views/indexWrapper.vue'), meta: { title: '首页', icon: 'dashboard', affix: true } }],
  },
  {
    path: '/user',
    component: Layout,
    hidden: true,
    redirect: '/user/profile',
    children: [{ path: 'profile/:activeTab?', name: 'Profile', component: () => import('@/views/system/user/profile/index.vue'), meta: { title: '个人中心', icon: 'user' } }],
  },
]

// Added only for users who hold their permission string.
export const dynamicRoutes = [
  {
    path: '/system/user-auth',
    component: Layout,
    hidden: true,
    // The grant pages open for the strings of the buttons that lead there.
    permissions: ['system:user:role'],
    children: [{ path: 'role/:userId(\\d+)', name: 'AuthRole', component: () => import('@/views/system/user/authRole.vue'), meta: { title: '分配角色', activeMenu: '/system/user' } }],
  },
  {
    path: '/system/role-auth',
    component: Layout,
    hidden: true,
    permissions: ['system:role:user'],
    children: [{ path: 'user/:roleId(\\d+)', name: 'AuthUser', component: () => import('@/views/system/role/authUser.vue'), meta: { title: '分配用户', activeMenu: '/system/role' } }],
  },
]

export const notFoundRoute = { path: '/:pathMatch(.*)*', name: 'NotFound', component: () => import('@/views/error/404.vue'), hidden: true, meta: { title: '页面不存在' } }
