// Keys of the web view's storage. Persistent ones survive restarts; per-window ones last until
// the window closes.
export const BASE_URL_KEY = 'baseUrl'
export const LAYOUT_KEY = 'layout-setting-cvdesk'
export const SCHEME_KEY = 'cvcontract-color-scheme'
export const SESSION_OBJ_KEY = 'sessionObj'
export const VISITED_KEY = 'hasVisited'

export const local = {
  get(key) {
    try { return localStorage.getItem(key) } catch { return null }
  },
  set(key, value) {
    try { localStorage.setItem(key, value) } catch { /* storage full or blocked */ }
  },
  getJSON(key) {
    try { return JSON.parse(localStorage.getItem(key) || 'null') } catch { return null }
  },
  setJSON(key, value) {
    this.set(key, JSON.stringify(value))
  },
}

export const session = {
  get(key) {
    try { return sessionStorage.getItem(key) } catch { return null }
  },
  set(key, value) {
    try { sessionStorage.setItem(key, value) } catch { /* storage full or blocked */ }
  },
  getJSON(key) {
    try { return JSON.parse(sessionStorage.getItem(key) || 'null') } catch { return null }
  },
  setJSON(key, value) {
    this.set(key, JSON.stringify(value))
  },
}

export function getCookie(name) {
  const hit = document.cookie.split('; ').find((c) => c.startsWith(name + '='))
  return hit ? decodeURIComponent(hit.slice(name.length + 1)) : undefined
}

export function setCookie(name, value) {
  document.cookie = `${name}=${encodeURIComponent(value)}; max-age=${3600 * 24 * 365}; path=/`
}
