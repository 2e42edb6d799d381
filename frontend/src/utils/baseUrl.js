import { hasShell } from './shell'
import { BASE_URL_KEY, local } from './storage'

// Inside the shell on Linux the pages talk to the loopback listener; everywhere else the API
// sits beside the pages under /api.
export function computeBaseUrl() {
  const ua = navigator.userAgent || ''
  if (hasShell() && ua.includes('Linux') && !ua.includes('Android')) {
    return 'http://127.0.0.1:3002/api'
  }
  return '/api'
}

export function storeBaseUrl() {
  const base = computeBaseUrl()
  local.set(BASE_URL_KEY, base)
  return base
}

export function getBaseUrl() {
  return local.get(BASE_URL_KEY) || computeBaseUrl()
}

// Address of an uploaded file (stored as /upFiles/...) as the pages can load it.
export function fileUrl(stored) {
  if (!stored) return ''
  if (/^[a-z][a-z0-9+.-]*:/i.test(stored)) return stored
  return getBaseUrl() + (stored.startsWith('/') ? stored : '/' + stored)
}
