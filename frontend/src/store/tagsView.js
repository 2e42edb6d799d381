import { defineStore } from 'pinia'

export const useTagsViewStore = defineStore('tagsView', {
  state: () => ({ visited: [] }),
  actions: {
    add(route) {
      if (!route.meta || !route.meta.title || route.path.startsWith('/redirect')) return
      if (this.visited.some((v) => v.path === route.path)) return
      const tag = { path: route.path, fullPath: route.fullPath, title: route.meta.title, affix: route.path === '/index' }
      // The home tag stays in front, however late it is first visited.
      if (tag.affix) this.visited.unshift(tag)
      else this.visited.push(tag)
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
