import { defineStore } from 'pinia'

export const useTagsViewStore = defineStore('tagsView', {
  state: () => ({ visited: [] }),
  actions: {
    add(route) {
      if (!route.meta || !route.meta.title || route.path.startsWith('/redirect')) return
      if (this.visited.some((v) => v.path === route.path)) return
      this.visited.push({ path: route.path, fullPath: route.fullPath, title: route.meta.title, affix: route.path === '/index' })
    },
    remove(path) {
      const i = this.visited.findIndex((v) => v.path === path)
      if (i >= 0) this.visited.splice(i, 1)
    },
    removeOthers(path) {
      this.visited = this.visited.filter((v) => v.affix || v.path === path)
    },
    clear() {
      this.visited = []
    },
  },
})
