// Start-up as a browser sees it before anyone logs in: the overlay hands over, every path
// leads to the login page, the storage keys are laid down, the login form checks its fields.
import { assert, assertEqual } from '../harness.mjs'

export default async function (t) {
  const { page } = t
  await page.goto(t.base + '/system/user?tab=1')
  // The overlay is there while the scripts load, then ends with its own text and goes away.
  await page.locator('#startup-overlay').waitFor({ state: 'detached' })
  await page.waitForURL((u) => u.pathname === '/login')
  assertEqual(new URL(page.url()).searchParams.get('redirect'), '/system/user?tab=1', 'the wanted page is kept for after the login')

  const storage = await page.evaluate(() => ({
    base: localStorage.getItem('baseUrl'),
    visited: sessionStorage.getItem('hasVisited'),
  }))
  assertEqual(storage.base, '/api', 'without the shell the API sits beside the pages')
  assertEqual(storage.visited, 'true', 'the first start of the window is remembered')

  // The account starts with admin; empty fields are refused in the page's own words.
  assertEqual(await page.locator('input[name=username]').inputValue(), 'admin', 'account proposed')
  await page.locator('input[name=username]').fill('')
  await page.locator('.login-form .submit').click()
  await page.locator('.el-form-item__error', { hasText: '请输入您的登陆账号' }).waitFor()
  await page.locator('.el-form-item__error', { hasText: '请输入您的账号密码' }).waitFor()

  // The password is a real password field (the browser masks it; input methods and form
  // history leave it alone), also after edits in the middle.
  const pwd = page.locator('.password input')
  assertEqual(await pwd.getAttribute('type'), 'password', 'a password field')
  await pwd.click()
  await page.keyboard.type('abcd')
  await page.keyboard.press('ArrowLeft')
  await page.keyboard.press('Backspace')
  await page.keyboard.type('XY')
  assertEqual(await pwd.inputValue(), 'abXYd', 'edited in place')
  assertEqual(await pwd.getAttribute('type'), 'password', 'still a password field')

  // Unknown paths without a login lead to the login page too.
  await page.goto(t.base + '/no/such/page')
  await page.waitForURL((u) => u.pathname === '/login')

  // The colour scheme is kept under its key and applied at start.
  await page.evaluate(() => localStorage.setItem('cvcontract-color-scheme', 'dark'))
  await page.reload()
  await page.locator('.login-form').waitFor()
  assert(await page.evaluate(() => document.documentElement.classList.contains('dark')), 'dark scheme applied')
  await page.evaluate(() => localStorage.setItem('cvcontract-color-scheme', 'light'))
  await page.reload()
  await page.locator('.login-form').waitFor()
  assert(!(await page.evaluate(() => document.documentElement.classList.contains('dark'))), 'light scheme applied')
  await page.locator('#startup-overlay').waitFor({ state: 'detached' })
  await t.shot('login')
}
