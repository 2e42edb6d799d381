import { computed, ref } from 'vue'
import { ElMessage } from 'element-plus'
import request from '@/utils/request'
import { checkPermission } from '@/utils/permission'
import { useListPage } from '@/composables/listPage'

// A log page ("logininfor", "operlog"): a list page sorted by its time column, with cleaning;
// the two logs differ only in their filters, their number and time columns and their words.
export function useLogPage({ log, noun, idKey, timeColumn, filters, exportPrefix }) {
  const base = '/system/' + log
  const defaultSort = { prop: timeColumn, order: 'descending' }
  const sortedFilters = { ...filters, orderByColumn: timeColumn, isAsc: 'descending' }
  const list = useListPage({
    base,
    noun,
    idKey,
    exportPrefix,
    filters: sortedFilters,
    ranges: { [timeColumn]: [timeColumn + 'Begin', timeColumn + 'End'] },
    wholeDays: true,
    perms: { remove: 'system:' + log + ':remove', export: 'system:' + log + ':export' },
  })
  const { query, getList, search } = list
  const tableRef = ref()
  const timeRange = computed({
    get: () => list.ranges[timeColumn],
    set: (range) => (list.ranges[timeColumn] = range),
  })

  // Sorting the table by its default column reloads the list through onSort.
  function resetQuery() {
    Object.assign(query, { pageNum: 1, ...sortedFilters })
    timeRange.value = []
    tableRef.value.sort(defaultSort.prop, defaultSort.order)
  }

  function onSort({ prop, order }) {
    query.orderByColumn = order ? prop : timeColumn
    query.isAsc = order || 'descending'
    query.pageNum = 1
    getList()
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

  const { loading, rows, total, ids, onSelection, onDelete, onExport } = list
  return { defaultSort, tableRef, loading, rows, total, ids, timeRange, query, getList, search, resetQuery, onSort, onSelection, onDelete, onClean, onExport }
}
