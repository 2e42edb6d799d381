// A dialog opens at its top, however far down it was left: the contract dialog scrolled to its
// attachments and closed opens again at 合同编号, as 查看 and as 修改; the column settings
// scrolled to their last field open again at their first.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, uploadAttachment } from '../fixtures.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const HTBH = 'HT-TOP-0001'

// Turns the mouse wheel over the element until it is scrolled to its end.
async function wheelToEnd(page, scroller) {
  await scroller.hover()
  for (let i = 0; i < 40; i++) {
    if (await scroller.evaluate((el) => el.scrollTop > 0 && el.scrollTop + el.clientHeight >= el.scrollHeight - 1)) return
    await page.mouse.wheel(0, 400)
  }
  throw new Error('the dialog did not scroll to its end')
}

// Whether the element lies inside the visible part of the scroller.
const inView = (el, scroller) =>
  el.evaluate((e, s) => {
    const box = e.getBoundingClientRect()
    const view = s.getBoundingClientRect()
    return box.top >= view.top - 1 && box.bottom <= view.bottom + 1
  }, scroller)

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  const url = await uploadAttachment(t, token, '合同扫描件.pdf', '%PDF-1.4 scan')
  await addContract(t, token, { htbh: HTBH, htmc: '园区绿化养护合同', htje: '56000', htzynr: '养护\n'.repeat(6), fileList: [{ url }] })

  await page.setViewportSize({ width: 1280, height: 720 })
  await t.login()
  await openContracts(t)
  const row = contractRow(page, HTBH)

  for (const [button, title] of [['修改', '修改合同'], ['查看', '查看合同'], ['修改', '修改合同']]) {
    await row.getByRole('button', { name: button, exact: true }).click()
    const dlg = t.dialog(title)
    await dlg.locator('.attachment-list', { hasText: '合同扫描件.pdf' }).waitFor()
    const form = dlg.locator('.contract-form')
    const scroller = await form.elementHandle()
    assertEqual(await form.evaluate((el) => el.scrollTop), 0, title + ' opens at its top')
    for (const label of ['合同编号', '合同名称', '合同金额'])
      assert(await inView(dlg.locator('.el-form-item', { hasText: label }).first(), scroller), title + ': ' + label + ' in view')

    // Down to the attachments, then closed.
    await wheelToEnd(page, form)
    assert(await inView(dlg.locator('.form-section', { hasText: '附件' }), scroller), title + ': scrolled to 附件')
    await dlg.getByRole('button', { name: title === '查看合同' ? '关 闭' : '取 消' }).click()
    await dlg.waitFor({ state: 'hidden' })
  }

  // The column settings: scrolled to the last field, closed, opened again at the first.
  for (let round = 0; round < 2; round++) {
    await page.locator('.toolbar').getByRole('button', { name: '列设置' }).click()
    const dlg = t.dialog('列表显示设置')
    const body = dlg.locator('.layout-table .el-table__body-wrapper .el-scrollbar__wrap')
    await dlg.locator('.layout-table .el-table__row').first().waitFor()
    assertEqual(await body.evaluate((el) => el.scrollTop), 0, 'the column settings open at their top')
    await wheelToEnd(page, body)
    await dlg.getByRole('button', { name: '完 成' }).click()
    await dlg.waitFor({ state: 'hidden' })
  }
}
