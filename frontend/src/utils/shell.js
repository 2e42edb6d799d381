// The desktop shell installs `window.appShell` before the pages' own scripts run. In a plain
// browser it is missing, and every call here falls back quietly.

export function getShell() {
  return typeof window !== 'undefined' && window.appShell ? window.appShell : null
}

export function hasShell() {
  return getShell() !== null
}

// Calls a bound method; resolves to its answer, rejects when the shell or the method is missing.
export async function callShell(method, ...args) {
  const shell = getShell()
  if (!shell || typeof shell[method] !== 'function') {
    throw new Error('当前环境不支持该操作')
  }
  return shell[method](...args)
}

let splashHidden = false
export function hideSplash() {
  if (splashHidden) return
  splashHidden = true
  callShell('HideSplash').catch(() => {})
}

// The shell object may appear a little after the first route change: try every 100 ms, 50 times
// at most. A newer change cancels the retries of the older one.
let inMainTimer = null
export function setInMainPage(inMain) {
  if (inMainTimer) {
    clearTimeout(inMainTimer)
    inMainTimer = null
  }
  let tries = 0
  const attempt = () => {
    const shell = getShell()
    if (shell && typeof shell.SetInMainPage === 'function') {
      Promise.resolve(shell.SetInMainPage(Boolean(inMain))).catch(() => {})
      return
    }
    if (++tries >= 50) return
    inMainTimer = setTimeout(attempt, 100)
  }
  attempt()
}
