// The tags bar: 首页 comes first after a login that leads elsewhere, the active tag is scrolled
// into view, the mouse wheel scrolls the bar, and the right-click menu closes the others or all.
import { assert, assertEqual, ADMIN } from '../harness.mjs'

const PAGES = ['合同分类', '责任部门', '项目分类', '往来单位分类', '合同状态', '合同形式', '执行方式', '货币类型',
  '结算方式', '责任人', '业务员', '自定义字段']

async function titles(page) {
  return (await page.locator('.tags-view .tag').allTextContents()).map((s) => s.trim())
}

// Whether the tag lies inside the visible part of the bar.
function inView(tag) {
  return tag.evaluate((el) => {
    const bar = el.closest('.el-scrollbar__wrap').getBoundingClientRect()
    const box = el.getBoundingClientRect()
    return box.left >= bar.left - 1 && box.right <= bar.right + 1
  })
}

export default async function (t) {
  const { page } = t
  await page.setViewportSize({ width: 900, height: 700 })

  // A login that was asked for another page leads there, with 首页 in front.
  await t.gotoApp('/system/user')
  await page.waitForURL((u) => u.pathname === '/login')
  await page.locator('input[name=username]').fill(ADMIN.username)
  await page.locator('.password input').fill(ADMIN.password)
  await page.locator('.login-form .submit').click()
  await page.waitForURL((u) => u.pathname === '/system/user')
  await page.locator('.tags-view .tag.active', { hasText: '用户管理' }).waitFor()
  assertEqual((await titles(page)).join(','), '首页,用户管理', 'home first after the redirect')

  for (const entry of PAGES) await t.openMenu('基础资料', entry)
  await page.locator('.tags-view .tag.active', { hasText: '自定义字段' }).waitFor()
  const wrap = page.locator('.tags-view .el-scrollbar__wrap')
  assert(await wrap.evaluate((el) => el.scrollWidth > el.clientWidth), 'the tags overflow the bar')
  await page.waitForFunction(() => {
    const el = document.querySelector('.tags-view .tag.active')
    const bar = el.closest('.el-scrollbar__wrap').getBoundingClientRect()
    return el.getBoundingClientRect().right <= bar.right + 1
  })
  assert(await inView(page.locator('.tags-view .tag', { hasText: '自定义字段' })), 'the newest tag in view')

  // The wheel scrolls sideways.
  const before = await wrap.evaluate((el) => el.scrollLeft)
  await wrap.hover()
  await page.mouse.wheel(0, -300)
  await page.waitForFunction((x) => document.querySelector('.tags-view .el-scrollbar__wrap').scrollLeft < x, before)

  // A tag chosen by its page comes into view.
  await page.mouse.wheel(0, 5000)
  await page.waitForFunction(() => {
    const el = document.querySelector('.tags-view .el-scrollbar__wrap')
    return el.scrollLeft > 0
  })
  await t.openMenu('系统管理', '用户管理')
  await page.locator('.tags-view .tag.active', { hasText: '用户管理' }).waitFor()
  await page.waitForFunction(() => {
    const el = document.querySelector('.tags-view .tag.active')
    const bar = el.closest('.el-scrollbar__wrap').getBoundingClientRect()
    return el.getBoundingClientRect().left >= bar.left - 1
  })

  // 关闭其他 keeps 首页 and the tag clicked; 全部关闭 keeps 首页 and goes there.
  await page.locator('.tags-view .tag', { hasText: '货币类型' }).click({ button: 'right' })
  await page.locator('.tags-menu li', { hasText: '关闭其他' }).click()
  await page.waitForURL((u) => u.pathname.endsWith('/currencytype'))
  assertEqual((await titles(page)).join(','), '首页,货币类型', 'others closed')
  await page.locator('.tags-view .tag', { hasText: '货币类型' }).click({ button: 'right' })
  await page.locator('.tags-menu li', { hasText: '全部关闭' }).click()
  await page.waitForURL((u) => u.pathname === '/index')
  assertEqual((await titles(page)).join(','), '首页', 'all closed')
  assert(!(await page.locator('.tags-menu').isVisible()), 'the menu is gone')
}
