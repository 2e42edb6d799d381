import { ElMessageBox } from 'element-plus'

const NAMED = 3

// The question of every delete: what goes, by its numbers or names (the first three, then how
// many in all), and what goes along with it.
//   noun   what one of them is: "合同"
//   names  their numbers or names
//   below  words right after the names: "及其全部下级"
//   along  a sentence on what is deleted with them
export function deleteQuestion({ noun, names, below = '', along = '' }) {
  const shown = names.slice(0, NAMED).map((n) => `“${n ?? ''}”`).join('、')
  const more = names.length > NAMED ? `等 ${names.length} 条` : ''
  return `确定删除${noun}${shown}${more}${below}吗？${along}删除后不能恢复。`
}

// True once the user has confirmed.
export async function confirmDelete(desc) {
  try {
    await ElMessageBox.confirm(deleteQuestion(desc), '删除确认', { type: 'warning', confirmButtonText: '确定', cancelButtonText: '取消' })
    return true
  } catch {
    return false
  }
}
