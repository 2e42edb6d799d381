import { defineStore } from 'pinia'
import { getToken, setToken, removeToken } from '@/utils/auth'
import request from '@/utils/request'
import { fileUrl } from '@/utils/baseUrl'
import defaultAvatar from '@/assets/avatar.svg'

export const useUserStore = defineStore('user', {
  state: () => ({
    token: getToken(),
    id: 0,
    name: '',
    nickName: '',
    avatar: defaultAvatar,
    roles: [],
    permissions: [],
    isNickName: false,
    // Start-up reminders are offered once per login.
    remindersShown: false,
  }),
  getters: {
    displayName: (s) => (s.isNickName && s.nickName ? s.nickName : s.name),
  },
  actions: {
    async login({ username, password }) {
      const res = await request({
        url: '/login',
        method: 'post',
        headers: { isToken: false, repeatSubmit: false },
        data: { username: String(username || '').trim(), password, code: '', uuid: '' },
      })
      setToken(res.token)
      this.token = res.token
      this.remindersShown = false
      return res
    },
    async getInfo() {
      const res = await request({ url: '/getInfo', method: 'get' })
      const user = res.user || {}
      this.roles = res.roles && res.roles.length ? res.roles : ['ROLE_DEFAULT']
      this.permissions = res.permissions || []
      this.id = user.userId || 0
      this.name = user.userName || ''
      this.nickName = user.nickName || ''
      this.avatar = defaultAvatar
      if (user.avatar) await this.resolveAvatar(user.avatar)
      return res
    },
    // Uploaded avatars may have gone from disk; the built-in picture stands in then.
    async resolveAvatar(stored) {
      if (!stored) {
        this.avatar = defaultAvatar
        return
      }
      const path = stored.startsWith('/') ? stored : '/' + stored
      if (path.startsWith('/upFiles/') || path.startsWith('/tempPic/')) {
        try {
          const res = await request({ url: '/common/fileExit', method: 'get', params: { filename: path }, silent: true })
          this.avatar = res.data === true ? fileUrl(path) : defaultAvatar
        } catch {
          this.avatar = defaultAvatar
        }
      } else {
        this.avatar = path
      }
    },
    async loadSettingsFlag() {
      try {
        const res = await request({ url: '/system/setting/info', method: 'get', silent: true })
        this.isNickName = Boolean(res.data && res.data.isNickName)
        return res.data
      } catch {
        return null
      }
    },
    async logOut() {
      try {
        if (this.token) await request({ url: '/logout', method: 'post', silent: true, headers: { repeatSubmit: false } })
      } catch {
        // The server may be gone already; the pages forget the login all the same.
      }
      this.resetLogin()
    },
    resetLogin() {
      removeToken()
      this.token = ''
      this.roles = []
      this.permissions = []
      this.id = 0
      this.name = ''
      this.nickName = ''
      this.avatar = defaultAvatar
    },
  },
})
