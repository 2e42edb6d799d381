import { defineStore } from 'pinia'

// The home tag is always there and always first, wherever a login leads.
const home = () => ({ path: '/index', fullPath: '/index', title: '首页', affix: true })

export const useTagsViewStore = defineStore('tagsView', {
  state: () => ({ visited: [home()] }),
  actions: {
    add(route) {
      if (!route.meta || !route.meta.title || route.path.startsWith('/redirect')) return
      if (this.visited.some((v) => v.path === route.path)) return
      this.visited.push({ path: route.path, fullPath: route.fullPath, title: route.meta.title, affix: false })
    },
    remove(path) {
      const i = this.visited.findIndex((v) => v.path === path && !v.affix)
      if (i >= 0) this.visited.splice(i, 1)
    },
    removeOthers(path) {
      this.visited = this.visited.filter((v) => v.affix || v.path === path)
    },
    clear() {
      this.visited = [home()]
    },
  },
})
