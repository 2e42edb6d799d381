// The partner dialog fills 拼音简码 from the name by the server's rule, the user may still
// type their own, and partners are then picked by their initials on the contract form.
import { assertEqual } from '../harness.mjs'
import { apiLogin } from '../fixtures.mjs'
import { openContracts } from './contracts.mjs'

const row = (page, name) => page.locator('.el-table__body-wrapper tr.el-table__row', { hasText: name })

export default async function (t) {
  const { page } = t
  const token = await apiLogin(t)
  // Stored before, without initials.
  const old = await t.api('/files/partnerManagement/addPartner', { method: 'POST', token, body: { dwbh: 'OLD1', dwmc: '南方物流公司', pyjm: '' } })
  assertEqual(old.code, 200, 'a partner without initials: ' + old.msg)

  await t.login()
  await t.openMenu('合同管理', '往来单位')
  await page.waitForURL((u) => u.pathname === '/files/partnerManagement')
  await row(page, '南方物流公司').waitFor()

  const openAdd = async () => {
    await page.locator('.toolbar').getByRole('button', { name: '新增' }).click()
    const dlg = t.dialog('新增往来单位')
    await dlg.waitFor()
    return dlg
  }
  const name = (dlg) => dlg.locator('input[placeholder="请输入单位名称"]')
  const initials = (dlg) => dlg.locator('input[placeholder="请输入拼音简码"]')
  const save = async (dlg, toast) => {
    await dlg.getByRole('button', { name: '确 定' }).click()
    await t.toast(toast)
    await dlg.waitFor({ state: 'hidden' })
    await t.closeToasts()
  }

  // Typed name, computed initials; the name changed, the initials follow.
  let dlg = await openAdd()
  await dlg.locator('input[placeholder="请输入单位编号"]').fill('P001')
  await name(dlg).pressSequentially('华东钢材')
  await page.waitForFunction((el) => el.value === 'HDGC', await initials(dlg).elementHandle())
  await name(dlg).pressSequentially('有限公司')
  await page.waitForFunction((el) => el.value === 'HDGCYXGS', await initials(dlg).elementHandle())
  await t.shot('partner-initials')
  await save(dlg, '新增成功')
  await row(page, '华东钢材有限公司').locator('td', { hasText: /^HDGCYXGS$/ }).waitFor()

  // Initials the user types stay when the name changes afterwards.
  dlg = await openAdd()
  await dlg.locator('input[placeholder="请输入单位编号"]').fill('P002')
  await name(dlg).fill('北方建材厂')
  await page.waitForFunction((el) => el.value === 'BFJCC', await initials(dlg).elementHandle())
  await initials(dlg).fill('bfjc')
  await Promise.all([
    page.waitForResponse((r) => r.url().includes('/api/common/getPinyinInitials')),
    name(dlg).fill('北方建材总厂'),
  ])
  assertEqual(await initials(dlg).inputValue(), 'bfjc', 'typed initials kept')
  await save(dlg, '新增成功')
  await row(page, '北方建材总厂').locator('td', { hasText: /^bfjc$/ }).waitFor()

  // A partner stored without initials gets them when opened.
  await row(page, '南方物流公司').getByRole('button', { name: '修改' }).click()
  dlg = t.dialog('修改往来单位')
  await dlg.waitFor()
  await page.waitForFunction((el) => el.value === 'NFWLGS', await initials(dlg).elementHandle())
  await save(dlg, '修改成功')
  await row(page, '南方物流公司').locator('td', { hasText: /^NFWLGS$/ }).waitFor()

  // The contract form's pick dialog finds them by their initials.
  await openContracts(t)
  await page.locator('.toolbar').getByRole('button', { name: '新增', exact: true }).click()
  const contract = t.dialog('新增合同')
  await contract.waitFor()
  const partyA = contract.locator('.el-form-item', { has: page.locator('.el-form-item__label', { hasText: /^合同甲方$/ }) })
  await partyA.getByRole('button', { name: '选择合同甲方' }).click()
  const chooser = t.dialog('选择合同甲方')
  await chooser.waitFor()
  await chooser.locator('.choice-search input').fill('hdgc')
  await chooser.getByRole('button', { name: '查询' }).click()
  await chooser.locator('.el-table__row', { hasText: '华东钢材有限公司' }).dblclick()
  await chooser.waitFor({ state: 'hidden' })
  assertEqual(await partyA.locator('input').inputValue(), '华东钢材有限公司', 'picked by initials')
}
