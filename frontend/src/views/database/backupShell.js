import { ElMessage, ElMessageBox } from 'element-plus'
import { getShell } from '@/utils/shell'
import { blobValidate, saveBlob } from '@/utils/download'
import { errorCode } from '@/utils/request'
import { downloadBackupFile, getBackupPathInfo } from '@/api/database'

// The shell's backup methods, each with what a plain browser does instead. A method that is
// there but fails says why (a cancelled dialog is no failure: it answers an empty text).
function shellMethod(name) {
  const shell = getShell()
  return shell && typeof shell[name] === 'function' ? shell[name].bind(shell) : null
}

const reason = (e) => String((e && e.message) || e || '操作失败')

export async function openBackupFolder() {
  const open = shellMethod('OpenBackupFolder')
  if (open) {
    try {
      await open()
      return
    } catch {
      // told below where the folder is
    }
  }
  let dir = ''
  try {
    const res = await getBackupPathInfo(true)
    dir = (res.data && res.data.backupDir) || ''
  } catch {
    // the message still helps without the path
  }
  ElMessageBox.alert('请到备份文件目录中查看：' + dir, '备份文件目录', { type: 'info', confirmButtonText: '知道了' }).catch(() => {})
}

// Saves a copy of the backup `name` where the user chooses; resolves to whether it was saved.
export async function saveBackupFileAs(name) {
  const save = shellMethod('SaveBackupFileAs')
  if (save) {
    try {
      const path = await save(name)
      if (path) ElMessage.success('备份文件已保存到：' + path)
      return Boolean(path)
    } catch (e) {
      ElMessage.error(reason(e))
      return false
    }
  }
  try {
    const res = await downloadBackupFile(name)
    if (blobValidate(res.data)) {
      saveBlob(res.data, name)
      ElMessage.success('备份文件下载已启动：' + name)
      return true
    }
    const envelope = JSON.parse(await res.data.text())
    ElMessage.error(errorCode[envelope.code] || envelope.msg || errorCode.default)
  } catch {
    ElMessage.error('下载文件出现错误，请联系管理员！')
  }
  return false
}

// Lets the user pick a backup file and copies it into the backup folder; resolves to its
// name there, or '' when nothing was imported.
export async function importBackupFile() {
  const select = shellMethod('SelectBackupFileToImport')
  if (!select) {
    ElMessageBox.alert('当前环境不支持导入备份文件，请先把备份文件复制到备份目录中。', '导入备份文件', {
      type: 'warning',
      confirmButtonText: '知道了',
    }).catch(() => {})
    return ''
  }
  try {
    const name = await select()
    if (name) ElMessage.success('备份文件已导入：' + name)
    return name || ''
  } catch (e) {
    ElMessage.error(reason(e))
    return ''
  }
}

export const weekdays = [
  { value: '2', label: '星期一' },
  { value: '3', label: '星期二' },
  { value: '4', label: '星期三' },
  { value: '5', label: '星期四' },
  { value: '6', label: '星期五' },
  { value: '7', label: '星期六' },
  { value: '1', label: '星期日' },
]

// ["每天 08:05", "每周星期日 22:30"], or ["未开启"].
export function scheduleParts(p) {
  const parts = []
  if (p && p.IsAutoBackEveryDay) parts.push('每天 ' + (p.TimeOfEveryDayBackup || '--:--'))
  if (p && p.IsAutoBackEveryWeek) {
    const day = weekdays.find((d) => d.value === p.WeekOfEveryWeekBackup)
    parts.push('每周' + (day ? day.label : '') + ' ' + (p.TimeOfEveryWeekBackup || '--:--'))
  }
  return parts.length ? parts : ['未开启']
}
