import { reactive, ref } from 'vue'
import { ElMessage, ElMessageBox } from 'element-plus'
import request, { download } from '@/utils/request'
import { checkPermission } from '@/utils/permission'
import { addDateRange } from '@/utils/format'
import { selectionsFor } from '@/utils/exportChoice'

// The list, sort, delete, clean and export of a log page ("logininfor", "operlog"); the two
// logs differ only in their filters, their time column and their words.
export function useLogPage({ log, noun, timeColumn, filters, exportPrefix }) {
  const base = '/system/' + log
  const defaultSort = { prop: timeColumn, order: 'descending' }
  const blank = () => ({ pageNum: 1, ...filters, orderByColumn: timeColumn, isAsc: 'descending' })
  const tableRef = ref()
  const loading = ref(false)
  const rows = ref([])
  const total = ref(0)
  const ids = ref([])
  const timeRange = ref([])
  const query = reactive({ pageSize: 10, ...blank() })

  const params = () => addDateRange(query, timeRange.value, timeColumn + 'Begin', timeColumn + 'End')

  async function getList() {
    loading.value = true
    try {
      const res = await request({ url: base + '/list', method: 'get', params: params() })
      rows.value = res.rows || []
      total.value = Number(res.total) || 0
    } catch {
      rows.value = []
      total.value = 0
    } finally {
      loading.value = false
    }
  }

  function search() {
    query.pageNum = 1
    getList()
  }

  function resetQuery() {
    Object.assign(query, blank())
    timeRange.value = []
    tableRef.value.sort(defaultSort.prop, defaultSort.order)
  }

  function onSort({ prop, order }) {
    query.orderByColumn = order ? prop : timeColumn
    query.isAsc = order || 'descending'
    query.pageNum = 1
    getList()
  }

  async function onDelete() {
    if (!(await checkPermission('system:' + log + ':remove'))) return
    try {
      await ElMessageBox.confirm(`确定删除选中的 ${ids.value.length} 条${noun}吗？`, '删除确认', { type: 'warning', confirmButtonText: '确定', cancelButtonText: '取消' })
    } catch {
      return
    }
    try {
      await request({ url: base + '/' + ids.value.join(','), method: 'delete' })
      ElMessage.success('删除成功')
      getList()
    } catch {
      // shown by the wrapper
    }
  }

  async function onClean(choice) {
    if (!(await checkPermission('system:' + log + ':remove'))) return
    try {
      if (choice === 'all') await request({ url: base + '/clean', method: 'delete' })
      else await request({ url: base + '/cleanHistory', method: 'delete', params: { days: choice } })
      ElMessage.success('清理成功')
      search()
    } catch {
      // shown by the wrapper
    }
  }

  async function onExport(choice) {
    if (!(await checkPermission('system:' + log + ':export'))) return
    download(base + '/export', { ...params(), selections: selectionsFor(choice, ids.value) }, { fallback: exportPrefix + '_' + Date.now() + '.xlsx' })
  }

  return { defaultSort, tableRef, loading, rows, total, ids, timeRange, query, getList, search, resetQuery, onSort, onDelete, onClean, onExport }
}
