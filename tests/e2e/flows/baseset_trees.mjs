// A reference tree as its keeper uses it: nodes added under nodes, a refused sibling name,
// a rename, a node deleted with its subtree, the tree cleared down to its root.
import { assert, assertEqual } from '../harness.mjs'

export default async function (t) {
  const { page } = t
  let token = ''
  page.on('request', (r) => {
    const auth = r.headers().authorization
    if (auth) token = auth.slice('Bearer '.length)
  })
  const node = (name) => page.locator('.el-tree-node__content').filter({ has: page.locator('.tree-name', { hasText: new RegExp('^' + name + '$') }) })
  const names = async () => (await t.api('/baseset/contractCategory/tree', { token })).data.map((n) => n.categoryName).sort()

  async function addUnder(parent, name) {
    await node(parent).click()
    await page.getByRole('button', { name: '新增下级' }).click()
    const dlg = t.dialog('新增合同分类')
    await dlg.waitFor()
    assertEqual(await dlg.locator('input[disabled]').inputValue(), parent, 'the parent shown')
    await dlg.getByPlaceholder('请输入合同分类名称').fill(name)
    await dlg.getByRole('button', { name: '确 定' }).click()
    return dlg
  }
  // A saved dialog closes; a refused one stays open.
  const closed = (dlg) => dlg.waitFor({ state: 'hidden' })

  await t.login()
  await t.openMenu('基础资料', '合同分类')
  await page.waitForURL((u) => u.pathname === '/baseset/category')
  await node('合同分类').waitFor()

  await closed(await addUnder('合同分类', '工程类'))
  await t.toast('新增成功')
  await node('工程类').waitFor()
  await closed(await addUnder('工程类', '土建'))
  await node('土建').waitFor()
  await closed(await addUnder('工程类', '安装'))
  await node('安装').waitFor()
  await closed(await addUnder('合同分类', '采购类'))
  await node('采购类').waitFor()

  // A name already under the same parent is refused, and the dialog stays open.
  await t.closeToasts()
  await addUnder('工程类', '土建')
  await t.toast('新增合同分类 土建 失败，该名称在同一父节点下已存在')
  await t.dialog('新增合同分类').getByRole('button', { name: '取 消' }).click()
  await closed(t.dialog('新增合同分类'))

  // The chosen node's details, then a rename.
  await node('土建').click()
  const info = page.locator('.node-info')
  await info.getByText('合同分类 / 工程类 / 土建').waitFor()
  await info.getByText('TJ', { exact: true }).waitFor()
  await node('工程类').click()
  await page.locator('.node-card').getByRole('button', { name: '修改' }).click()
  const edit = t.dialog('修改合同分类')
  await edit.waitFor()
  assertEqual(await edit.getByPlaceholder('请输入合同分类名称').inputValue(), '工程类', 'the current name read')
  await edit.getByPlaceholder('请输入合同分类名称').fill('工程合同')
  await edit.getByRole('button', { name: '确 定' }).click()
  await t.toast('修改成功')
  await closed(edit)
  await node('工程合同').waitFor()
  assertEqual(await node('工程类').count(), 0, 'old name gone')
  await t.closeToasts()
  await t.shot('baseset-tree')

  // The root can be neither renamed nor deleted.
  await node('合同分类').click()
  assert(await page.locator('.node-card').getByRole('button', { name: '删除' }).isDisabled(), 'root not deletable')

  // Deleting a node takes its subtree along.
  await node('工程合同').click()
  await page.locator('.node-card').getByRole('button', { name: '删除' }).click()
  await t.confirmBox('确定删除合同分类“工程合同”及其全部下级吗？')
  await t.toast('删除成功')
  await node('工程合同').waitFor({ state: 'detached' })
  assertEqual(await node('土建').count(), 0, 'subtree gone from the page')
  assertEqual(JSON.stringify(await names()), JSON.stringify(['合同分类', '采购类']), 'stored tree after delete')

  // Clearing keeps only the root; cancelling first leaves everything as it was.
  await page.getByRole('button', { name: '清空全部' }).click()
  await t.confirmBox('确定清空全部合同分类吗？', '取消')
  await node('采购类').waitFor()
  await page.getByRole('button', { name: '清空全部' }).click()
  await t.confirmBox('确定清空全部合同分类吗？')
  await t.toast('已清空')
  await node('采购类').waitFor({ state: 'detached' })
  assertEqual(JSON.stringify(await names()), JSON.stringify(['合同分类']), 'only the root left')

  // Another tree over the same component, with an add path of its own.
  await t.openMenu('基础资料', '责任部门')
  await page.waitForURL((u) => u.pathname === '/baseset/liableDepartment')
  await page.getByPlaceholder('输入名称或拼音简码筛选').waitFor()
  await node('责任部门').click()
  await page.getByRole('button', { name: '新增下级' }).click()
  const dept = t.dialog('新增责任部门')
  await dept.getByPlaceholder('请输入责任部门名称').fill('财务部')
  await dept.getByRole('button', { name: '确 定' }).click()
  await closed(dept)
  await node('财务部').waitFor()
  const stored = (await t.api('/baseset/liableDepartment/tree', { token })).data.map((n) => n.departName)
  assert(stored.includes('财务部'), 'department stored: ' + stored)
}
