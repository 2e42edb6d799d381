// The login token lives in memory only: a reload always starts at the login page.
let token = ''

export function getToken() {
  return token
}

export function setToken(value) {
  token = value || ''
}

export function removeToken() {
  token = ''
}
