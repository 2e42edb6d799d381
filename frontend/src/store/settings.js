import { defineStore } from 'pinia'
import { local, LAYOUT_KEY } from '@/utils/storage'

const defaults = {
  navType: 1,
  tagsView: true,
  tagsIcon: false,
  fixedHeader: true,
  sidebarLogo: true,
  dynamicTitle: true,
  footerVisible: true,
  sideTheme: 'theme-dark',
  theme: '#2f6fd6',
}

export const APP_TITLE = '槐屿合同管理系统'

export const useSettingsStore = defineStore('settings', {
  state: () => ({ ...defaults, ...(local.getJSON(LAYOUT_KEY) || {}), title: '' }),
  actions: {
    change(key, value) {
      this[key] = value
      this.save()
    },
    save() {
      const out = {}
      for (const k of Object.keys(defaults)) out[k] = this[k]
      local.setJSON(LAYOUT_KEY, out)
    },
    reset() {
      Object.assign(this, defaults)
      this.save()
    },
    setTitle(title) {
      this.title = title || ''
      document.title = this.dynamicTitle && title ? `${title} - ${APP_TITLE}` : '槐屿合同管理系统 网络版'
    },
  },
})
