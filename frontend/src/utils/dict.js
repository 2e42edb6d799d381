// The labels the pages show for stored codes, one list each, so that no two pages word a
// code differently. The server's workbooks word some codes on their own (the operation
// log's export says "其它" where its page says "其他").

export const statusOptions = [
  { value: '0', label: '正常' },
  { value: '1', label: '停用' },
]

export const sexOptions = [
  { value: '0', label: '男' },
  { value: '1', label: '女' },
]

// The outcome of a logged login or operation.
export const logStatusOptions = [
  { value: '0', label: '成功', tag: 'success' },
  { value: '1', label: '失败', tag: 'danger' },
]

export const businessTypes = [
  { value: '1', label: '新增', tag: 'primary' },
  { value: '2', label: '修改', tag: 'success' },
  { value: '3', label: '删除', tag: 'danger' },
  { value: '4', label: '授权', tag: 'warning' },
  { value: '5', label: '导入', tag: 'primary' },
  { value: '6', label: '强退', tag: 'danger' },
  { value: '7', label: '清空数据', tag: 'danger' },
  { value: '0', label: '其他', tag: 'info' },
]

// The entry of `options` for a stored code (numbers and texts alike); an empty one when unknown.
export function entryOf(options, value) {
  return options.find((o) => o.value === String(value ?? '')) || { value: '', label: '', tag: 'info' }
}
