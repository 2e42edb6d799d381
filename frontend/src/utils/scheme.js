import { ref } from 'vue'
import { local, SCHEME_KEY } from './storage'

const media = typeof window !== 'undefined' && window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null

export const scheme = ref(readScheme())
export const isDark = ref(false)

function readScheme() {
  const v = local.get(SCHEME_KEY)
  return v === 'light' || v === 'dark' || v === 'auto' ? v : 'light'
}

function apply() {
  const dark = scheme.value === 'dark' || (scheme.value === 'auto' && media && media.matches)
  isDark.value = Boolean(dark)
  document.documentElement.classList.toggle('dark', isDark.value)
}

export function setScheme(value) {
  scheme.value = value
  local.set(SCHEME_KEY, value)
  apply()
}

export function initScheme() {
  apply()
  if (media && media.addEventListener) media.addEventListener('change', apply)
}
