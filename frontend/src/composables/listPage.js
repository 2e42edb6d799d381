import { reactive, ref } from 'vue'
import { ElMessage } from 'element-plus'
import request, { download } from '@/utils/request'
import { checkPermission } from '@/utils/permission'
import { selectionsFor } from '@/utils/exportChoice'
import { addDateRange } from '@/utils/format'
import { confirmDelete } from '@/utils/deleteConfirm'

// The list, search, delete and export of a paged list page. A page describes itself:
//   base       the route prefix, "/files/partnerManagement"
//   listUrl    the list route, default base + "/list"
//   idKey      the row key whose values the delete and the export selection name, default "id"
//   filters    the query fields and their blank values
//   ranges     { field: ['fieldBegin', 'fieldEnd'] }: date-range pickers sent as two keys
//   wholeDays  the ranges sent as date-times from 00:00:00 of the first day to 23:59:59 of the last
//   params     extra fixed query keys (for example a contract number)
//   perms      { remove, export } permission strings checked before the action
//   noun       what a row is, for the delete confirmation
//   nameOf     (row) => the number or name the delete confirmation gives it, default the row key
//   along      async (rows) => the confirmation's sentence on what is deleted with the rows
//   removeUrl  (ids) => the delete route, default base + "/" + ids
//   exportUrl  the export route, default base + "/export"; exportPrefix the file name's start
//   exportParams (choice, selectedRows) => keys the export adds or replaces (its own selections)
//   exportConfig  request options of the export, e.g. a longer time-out for a big register
export function useListPage(desc) {
  const base = desc.base
  const idKey = desc.idKey || 'id'
  const blank = () => ({ pageNum: 1, ...structuredClone(desc.filters || {}) })
  const loading = ref(false)
  const rows = ref([])
  const total = ref(0)
  const selected = ref([])
  const ids = ref([])
  const ranges = reactive(Object.fromEntries(Object.keys(desc.ranges || {}).map((k) => [k, []])))
  const query = reactive({ pageSize: desc.pageSize || 10, ...blank() })

  function params() {
    let all = { ...(typeof desc.params === 'function' ? desc.params() : desc.params || {}), ...query }
    for (const [field, [begin, end]] of Object.entries(desc.ranges || {})) {
      const r = ranges[field] || []
      if (desc.wholeDays) all = addDateRange(all, r, begin, end)
      else if (r.length === 2) {
        all[begin] = r[0]
        all[end] = r[1]
      }
    }
    return all
  }

  async function getList() {
    loading.value = true
    try {
      const res = await request({ url: desc.listUrl || base + '/list', method: 'get', params: params() })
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
    return getList()
  }

  function resetQuery() {
    Object.assign(query, blank())
    for (const k of Object.keys(ranges)) ranges[k] = []
    return search()
  }

  function onSelection(list) {
    selected.value = list
    ids.value = list.map((r) => r[idKey])
  }

  // Deletes the rows of `only` (ids, a row or rows), or the selected ones, after a confirmation.
  async function onDelete(only) {
    const given = only instanceof Event ? undefined : only
    const list = given === undefined ? selected.value : [].concat(given)
    // ids stand for the rows of the list that carry them
    const chosen = list.map((x) => (x && typeof x === 'object' ? x : rows.value.find((r) => r[idKey] === x) || { [idKey]: x }))
    const which = chosen.map((r) => r[idKey])
    if (!which.length) return
    if (desc.perms?.remove && !(await checkPermission(desc.perms.remove))) return
    const nameOf = desc.nameOf || ((r) => r[idKey])
    const along = desc.along ? await desc.along(chosen) : ''
    if (!(await confirmDelete({ noun: desc.noun || '数据', names: chosen.map(nameOf), along }))) return
    try {
      const url = desc.removeUrl ? desc.removeUrl(which.join(',')) : base + '/' + which.join(',')
      await request({ url, method: 'delete' })
      ElMessage.success('删除成功')
      getList()
    } catch {
      // shown by the wrapper
    }
  }

  async function onExport(choice) {
    if (desc.perms?.export && !(await checkPermission(desc.perms.export))) return
    download(
      desc.exportUrl || base + '/export',
      { ...params(), selections: selectionsFor(choice, ids.value), ...desc.exportParams?.(choice, selected.value) },
      { fallback: (desc.exportPrefix || 'export') + '_' + Date.now() + '.xlsx' },
      desc.exportConfig,
    )
  }

  return { loading, rows, total, selected, ids, ranges, query, params, getList, search, resetQuery, onSelection, onDelete, onExport }
}
