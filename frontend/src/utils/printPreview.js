import { computed, reactive, ref, watch } from 'vue'
import { local } from '@/utils/storage'
import { checkPermission } from '@/utils/permission'

export const PRINT_DEFAULTS = {
  title: '',            // empty: the report's own title
  orientation: 'landscape',
  paper: 'A4',
  fontSize: 12,
  showFilters: true,
  showTotals: true,
  showRowNumber: true,
  showPrintTime: true,
}

// The print settings and the printed columns of one page, kept in persistent storage under
// "<stem>-print-settings" and "<stem>-print-col-settings" and written back on every change.
// The columns are kept as { prop: shown }: a column never chosen either way is shown unless it
// is `optional`, so one store serves pages whose column sets differ by tab.
export function usePrintSettings(stem) {
  const settingsKey = stem + '-print-settings'
  const columnsKey = stem + '-print-col-settings'
  const settings = reactive({ ...PRINT_DEFAULTS, ...(local.getJSON(settingsKey) || {}) })
  const shown = reactive({ ...(local.getJSON(columnsKey) || {}) })
  watch(settings, (v) => local.setJSON(settingsKey, v), { deep: true })
  watch(shown, (v) => local.setJSON(columnsKey, v), { deep: true })

  const isShown = (column) => shown[column.prop] ?? !column.optional
  function reset() {
    Object.assign(settings, PRINT_DEFAULTS)
    for (const k of Object.keys(shown)) delete shown[k]
  }
  return { settings, shown, isShown, reset }
}

// Prints one element through the browser's own print: the element's copy is the only thing
// on the printed page, laid on the chosen paper.
export function printElement(el, { paper = 'A4', orientation = 'portrait' } = {}) {
  const root = document.createElement('div')
  root.id = 'print-root'
  root.appendChild(el.cloneNode(true))
  const page = document.createElement('style')
  page.textContent = `@page { size: ${paper} ${orientation}; margin: 12mm 10mm; }`
  document.head.appendChild(page)
  document.body.appendChild(root)
  document.documentElement.classList.add('printing')
  // print() returns once the browser's print dialog is closed.
  try {
    window.print()
  } finally {
    document.documentElement.classList.remove('printing')
    root.remove()
    page.remove()
  }
}

// The rows of a list's print preview: its current page ('page'), its chosen rows ('selected')
// or every row its query matches ('all', read by `loadAll` from the list's parameters).
// `page` is the list's useListPage; `scope` the first scope, also taken when 'selected' is
// asked for with nothing chosen.
export function usePrintRows({ page, perm, loadAll, scope = 'page' }) {
  const printOpen = ref(false)
  const printScope = ref(scope)
  const printRows = ref([])
  const printLoading = ref(false)

  async function load() {
    if (printScope.value === 'page') printRows.value = page.rows.value
    else if (printScope.value === 'selected') printRows.value = page.selected.value
    else {
      printLoading.value = true
      try {
        const res = await loadAll({ ...page.params(), pageNum: 1, pageSize: Math.max(page.total.value, 1) })
        printRows.value = res.rows || []
      } catch {
        printRows.value = []
      } finally {
        printLoading.value = false
      }
    }
  }
  async function openPrint() {
    if (!(await checkPermission(perm))) return
    if (printScope.value === 'selected' && !page.ids.value.length) printScope.value = scope
    printOpen.value = true
    load()
  }
  watch(printScope, () => printOpen.value && load())
  // The preview's rows and scope, bound with v-bind beside its v-model="printOpen".
  const preview = computed(() => ({
    rows: printRows.value,
    loading: printLoading.value,
    scope: printScope.value,
    selectedCount: page.ids.value.length,
    'onUpdate:scope': (v) => (printScope.value = v),
  }))
  return { printOpen, preview, openPrint }
}
