// Runs one browser flow against the real program: a fresh copy of the seed database in a
// temporary folder, the headless program on a free loopback port, Debian's Chromium.
import { createRequire } from 'node:module'
import { spawn, execFileSync } from 'node:child_process'
import fs from 'node:fs'
import net from 'node:net'
import os from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const here = path.dirname(fileURLToPath(import.meta.url))
const source = path.resolve(here, '../..')
const require = createRequire(path.join(source, 'frontend/package.json'))
const { chromium } = require('playwright-core')

const env = {
  app: process.env.CV_APP || path.join(source, 'build/app/cvcontract'),
  seed: process.env.CV_SEED_DB || path.join(source, 'build/cvcontract.db'),
  shots: process.env.CV_SHOTS || path.join(source, 'build/e2e-screenshots'),
  chromium: process.env.CV_CHROMIUM || '/usr/bin/chromium',
  // Debian's python3 with python3-openpyxl makes and reads the workbooks of the flows.
  python: process.env.CV_PYTHON || '/usr/bin/python3',
}

export const ADMIN = { username: 'admin', password: 'admin123' }
const TIMEOUT = 60000

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer()
    srv.once('error', reject)
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address()
      srv.close(() => resolve(port))
    })
  })
}

async function waitForPort(port, child, deadline) {
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error('the program stopped during start-up')
    const open = await new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => { s.destroy(); resolve(true) })
      s.once('error', () => resolve(false))
    })
    if (open) return
    await new Promise((r) => setTimeout(r, 100))
  }
  throw new Error('the program did not open port ' + port)
}

async function startProgram(settings) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cv-e2e-'))
  // Laid as the program's own set-up lays it: the first rows dated now.
  execFileSync(path.join(source, 'scripts/lay_database.sh'), [env.seed, dir])
  // A flow's own settings (outside hosts pointed at its local server) beside the database.
  if (settings) fs.writeFileSync(path.join(dir, 'cvcontract.settings.json'), JSON.stringify(settings))
  // The program prefers a database beside its own file; run a link to it from the test's
  // folder so that one left beside the built program is never used.
  const app = path.join(dir, 'cvcontract')
  try {
    fs.linkSync(env.app, app)
  } catch {
    fs.copyFileSync(env.app, app)
    fs.chmodSync(app, 0o755)
  }
  const port = await freePort()
  const log = []
  const child = spawn(app, ['--headless', '--port', String(port)], {
    cwd: dir,
    env: { ...process.env, TZ: process.env.TZ || 'Asia/Shanghai', DISPLAY: '', WAYLAND_DISPLAY: '' },
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  child.stdout.on('data', (d) => log.push(String(d)))
  child.stderr.on('data', (d) => log.push(String(d)))
  try {
    await waitForPort(port, child, Date.now() + TIMEOUT)
  } catch (e) {
    child.kill('SIGTERM')
    throw new Error(e.message + '\n' + log.join(''))
  }
  return { dir, port, child, log }
}

async function stopProgram(prog) {
  if (prog.child.exitCode === null) {
    const gone = new Promise((r) => prog.child.once('exit', r))
    prog.child.kill('SIGTERM')
    const timer = setTimeout(() => prog.child.kill('SIGKILL'), 10000)
    await gone
    clearTimeout(timer)
  }
  fs.rmSync(prog.dir, { recursive: true, force: true })
}

export function assert(cond, message) {
  if (!cond) throw new Error('check failed: ' + message)
}

export function assertEqual(actual, expected, message) {
  if (actual !== expected) throw new Error(`check failed: ${message}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`)
}

// Helpers the flows share; each waits on a condition, never on a fixed time.
function makeContext(page, base, prog, browser) {
  const ctx = {
    page,
    base,
    prog,
    browser,
    async shot(name) {
      // A picture of the settled page: no dialog or page fading in or out, no loading mask.
      await page.waitForFunction(() =>
        document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity) &&
        ![...document.querySelectorAll('.el-loading-mask')].some((m) => m.offsetParent !== null))
      fs.mkdirSync(env.shots, { recursive: true })
      await page.screenshot({ path: path.join(env.shots, name + '.png') })
    },
    // A toast (message or notification) with exactly this text.
    async toast(text) {
      await page.locator('.el-message__content, .el-notification__title', { hasText: text }).first().waitFor({ state: 'visible' })
    },
    async noToast(text) {
      assertEqual(await page.locator('.el-message__content, .el-notification__title', { hasText: text }).count(), 0, 'no toast ' + text)
    },
    async closeToasts() {
      await page.evaluate(() => document.querySelectorAll('.el-message, .el-notification').forEach((n) => n.remove()))
    },
    messageBox(text) {
      return page.locator('.el-message-box', { hasText: text })
    },
    async confirmBox(text, button = '确定') {
      const box = ctx.messageBox(text)
      await box.waitFor({ state: 'visible' })
      await box.getByRole('button', { name: button }).click()
      await box.waitFor({ state: 'hidden' })
    },
    dialog(title) {
      return page.locator('.el-dialog').filter({ has: page.locator('.el-dialog__title', { hasText: title }) })
    },
    async gotoApp(pathname = '/') {
      await page.goto(base + pathname)
      await page.locator('#startup-overlay').waitFor({ state: 'detached' })
    },
    async login(user = ADMIN) {
      await ctx.gotoApp('/login')
      await page.locator('.login-form').waitFor()
      await page.locator('input[name=username]').fill(user.username)
      await page.locator('.password input').fill(user.password)
      await page.locator('.login-form .submit').click()
      await page.waitForURL((u) => u.pathname === '/index')
      await page.locator('.sidebar .side-menu').waitFor()
    },
    // Opens a page through the side bar: a directory, then its entry.
    async openMenu(directory, entry) {
      const sub = page.locator('.sidebar .el-sub-menu', { has: page.locator('.el-sub-menu__title', { hasText: directory }) })
      const item = sub.locator('.el-menu-item', { hasText: entry })
      // A directory still folding open or shut (after a page change) is let settle first.
      await sub.evaluate((el) => Promise.allSettled(el.getAnimations({ subtree: true }).map((a) => a.finished)))
      if (!(await sub.evaluate((el) => el.classList.contains('is-opened')))) await sub.locator('.el-sub-menu__title').click()
      await item.click()
    },
    // Straight to the API, as a second client would (no page state involved).
    async api(pathname, { method = 'GET', body, token } = {}) {
      const headers = { 'Content-Type': 'application/json' }
      if (token) headers.Authorization = 'Bearer ' + token
      const res = await fetch(base + '/api' + pathname, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) })
      return res.json()
    },
    // A workbook made by openpyxl from rows of cells (the first row holds the headers).
    makeWorkbook(file, rows) {
      execFileSync(env.python, ['-c', [
        'import json, sys, openpyxl',
        'wb = openpyxl.Workbook(); ws = wb.active',
        'for r in json.loads(sys.argv[2]): ws.append(r)',
        'wb.save(sys.argv[1])',
      ].join('\n'), file, JSON.stringify(rows)])
      return file
    },
    readWorkbook(file) {
      const out = execFileSync(env.python, ['-c', [
        'import json, sys, openpyxl',
        'ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]',
        'print(json.dumps([[("" if c is None else str(c)) for c in r] for r in ws.iter_rows(values_only=True)]))',
      ].join('\n'), file])
      return JSON.parse(String(out))
    },
    tempDir: prog.dir,
    // Where the pictures go, for a flow that keeps more than screenshots (pages of a PDF).
    shotsDir: env.shots,
  }
  return ctx
}

// CV_E2E_BASE points the flows at a program that is already running (its data is then not
// fresh, and it is left running).
async function attach(base) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cv-e2e-'))
  return { dir, port: Number(new URL(base).port), child: { exitCode: 0 }, log: [], attached: true }
}

// `settings`: the keys of the settings file the program starts with (else its built-in ones).
export async function run(name, flow, settings) {
  const started = Date.now()
  let prog, browser
  let failed = null
  try {
    prog = process.env.CV_E2E_BASE ? await attach(process.env.CV_E2E_BASE) : await startProgram(settings)
    const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run']
    if (process.getuid?.() === 0) args.push('--no-sandbox')
    browser = await chromium.launch({ executablePath: env.chromium, headless: true, args })
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true, locale: 'zh-CN' })
    context.setDefaultTimeout(TIMEOUT)
    const page = await context.newPage()
    const errors = []
    page.on('pageerror', (e) => errors.push(e.message))
    // Nothing leaves this machine.
    await context.route((url) => !['127.0.0.1', 'localhost'].includes(url.hostname), (route) => route.abort())
    const base = `http://127.0.0.1:${prog.port}`
    try {
      await flow(makeContext(page, base, prog, browser))
    } catch (e) {
      // What the page showed when the flow stopped.
      fs.mkdirSync(env.shots, { recursive: true })
      await page.screenshot({ path: path.join(env.shots, name + '-failed.png') }).catch(() => {})
      throw e
    }
    assertEqual(errors.join('\n'), '', 'no script errors in the page')
  } catch (e) {
    failed = e
  } finally {
    if (browser) await browser.close().catch(() => {})
    if (prog) await stopProgram(prog).catch(() => {})
  }
  const secs = ((Date.now() - started) / 1000).toFixed(1)
  if (failed) {
    console.error(`FAIL ${name} (${secs} s)\n${failed.stack || failed}`)
    if (prog && prog.log.length) console.error('program output:\n' + prog.log.join(''))
    console.log('0 passed, 1 failed')
    process.exit(1)
  }
  console.log(`ok ${name} (${secs} s)`)
  console.log('1 passed, 0 failed')
}
