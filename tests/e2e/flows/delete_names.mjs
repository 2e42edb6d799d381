// A delete says what it deletes: up to three numbers or names, then how many in all; a contract's
// question adds its records and attachments, counted when it names them, and they do go.
import { assert, assertEqual } from '../harness.mjs'
import { apiLogin, addContract, uploadAttachment } from '../fixtures.mjs'
import { apiOk, watchToken } from './backup_restore.mjs'
import { openContracts, contractRow } from './contracts.mjs'

const total = async (t, token, route) => Number((await apiOk(t, token, route + (route.includes('?') ? '&' : '?') + 'pageNum=1&pageSize=10')).total)

async function addRecord(t, token, route, body) {
  const res = await t.api(route, { method: 'POST', token, body })
  assertEqual(res.code, 200, route + ': ' + res.msg)
}

// Opens the delete question with the button, checks its words, then answers it.
async function ask(t, button, text, answer) {
  await button.click()
  const box = t.messageBox('删除确认')
  await box.waitFor()
  assertEqual((await box.locator('.el-message-box__message').innerText()).trim(), text, 'the question')
  await box.getByRole('button', { name: answer }).click()
  await box.waitFor({ state: 'hidden' })
}

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  const url = await uploadAttachment(t, token, '签字页.pdf', '%PDF-1.4 signed')
  await addContract(t, token, { htbh: 'HT-DEL-0001', htmc: '设备采购合同', htje: '90000', fileList: [{ url }] })
  for (const [sfbh, sjje] of [['SF-DEL-1', '100'], ['SF-DEL-2', '200']])
    await addRecord(t, token, '/files/paymentHistory/addPaymentHistory', { htbh: 'HT-DEL-0001', sfbh, sfrq: '2026-03-01', sjje })
  await addRecord(t, token, '/files/contractExecution/addContractExecution', { htbh: 'HT-DEL-0001', zxrq: '2026-03-02', htzxqksm: '到货验收' })
  for (let i = 2; i <= 6; i++) await addContract(t, token, { htbh: 'HT-DEL-000' + i, htmc: '合同' + i, htje: '10' })
  await addRecord(t, token, '/files/paymentHistory/addPaymentHistory', { htbh: 'HT-DEL-0002', sfbh: 'SF-DEL-3', sfrq: '2026-03-01', sjje: '5' })
  await addContract(t, token, { htbh: '', htmc: '无编号合同', htje: '1' })
  for (const status of ['执行中', '已完成', '已终止', '已作废']) await addRecord(t, token, '/baseset/status/addStatus', { status })

  const shown = watchToken(page)
  await t.login()
  await openContracts(t)

  // One contract by its row button: its number, its records and attachment counted.
  await ask(t, contractRow(page, 'HT-DEL-0001').getByRole('button', { name: '删除', exact: true }),
    '确定删除合同“HT-DEL-0001”吗？将一并删除其收付款记录 2 条、执行记录 1 条、变更记录 0 条、违约记录 0 条、索赔记录 0 条和附件 1 个。删除后不能恢复。', '确定')
  await t.toast('删除成功')
  await contractRow(page, 'HT-DEL-0001').waitFor({ state: 'detached' })
  assertEqual(await total(t, shown.token, '/files/paymentHistory/list?htbh=HT-DEL-0001'), 0, 'its payments went too')

  // A contract without a number has no records: the lists' empty filter is not its count.
  const unnumbered = page.locator('.contract-table .el-table__body-wrapper tr.el-table__row', { hasText: '无编号合同' })
  await unnumbered.getByRole('button', { name: '删除', exact: true }).click()
  const box = t.messageBox('删除确认')
  await box.waitFor()
  const asked = (await box.locator('.el-message-box__message').innerText()).trim()
  assert(asked.includes('将一并删除其收付款记录 0 条、执行记录 0 条、变更记录 0 条、违约记录 0 条、索赔记录 0 条和附件 0 个。'), 'counts of the unnumbered: ' + asked)
  await box.getByRole('button', { name: '确定' }).click()
  await t.toast('删除成功')
  await unnumbered.waitFor({ state: 'detached' })

  // Five chosen: three named, then how many; what goes along is said without counts.
  await page.locator('.contract-table .el-table__header-wrapper .el-checkbox').first().click()
  const toolbarDelete = page.locator('.toolbar').getByRole('button', { name: '删除', exact: true })
  await ask(t, toolbarDelete, '确定删除合同“HT-DEL-0002”、“HT-DEL-0003”、“HT-DEL-0004”等 5 条吗？其收付款、执行、变更、违约、索赔记录和附件将一并删除。删除后不能恢复。', '取消')
  assertEqual(await total(t, shown.token, '/files/contract/list'), 5, 'nothing deleted on 取消')

  // The payment pane of a contract names the payment.
  await contractRow(page, 'HT-DEL-0002').click()
  const pane = page.locator('[data-test=records]')
  const payment = pane.locator('.el-table__row', { hasText: 'SF-DEL-3' })
  await ask(t, payment.getByRole('button', { name: '删除', exact: true }), '确定删除收付款记录“SF-DEL-3”吗？删除后不能恢复。', '确定')
  await payment.waitFor({ state: 'detached' })

  // A name list: four chosen, three named.
  await t.openMenu('基础资料', '合同状态')
  const list = page.locator('.el-table:visible')
  await list.locator('.el-table__row', { hasText: '已作废' }).waitFor()
  await list.locator('.el-table__header-wrapper .el-checkbox').first().click()
  await ask(t, page.locator('.el-button:visible', { hasText: '删除' }).first(), '确定删除合同状态“执行中”、“已完成”、“已终止”等 4 条吗？删除后不能恢复。', '确定')
  await list.locator('.el-table__empty-text').waitFor()
}
