import { defineStore } from 'pinia'
import { getCookie, setCookie } from '@/utils/storage'

export const useAppStore = defineStore('app', {
  state: () => ({
    sidebarOpened: getCookie('sidebarStatus') !== '0',
    size: getCookie('size') || 'default',
  }),
  actions: {
    toggleSidebar() {
      this.sidebarOpened = !this.sidebarOpened
      setCookie('sidebarStatus', this.sidebarOpened ? '1' : '0')
    },
    setSize(size) {
      this.size = size
      setCookie('size', size)
    },
  },
})
