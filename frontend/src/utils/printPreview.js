import { computed, reactive, ref, watch } from 'vue'
import { local } from '@/utils/storage'
import { checkPermission } from '@/utils/permission'
import { WIDEST } from '@/utils/columnWidth'
import { textWidth } from '@/utils/textWidth'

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

// The printed sheet's font, in which a fit is reckoned.
export const PRINT_FONT = '"Noto Sans CJK SC", "Microsoft YaHei", sans-serif'

// Papers (short and long side) and the page margins of printElement, in millimetres.
const PAPERS = { A4: [210, 297], A3: [297, 420], A5: [148, 210] }
const MARGIN_MM = 10
const PX_PER_MM = 96 / 25.4
// The layouts a fit tries, the most readable first.
const LAYOUTS = [['portrait', 12], ['landscape', 12], ['landscape', 11], ['landscape', 10], ['landscape', 9]]

// The cells never broken across lines, each with the widest value it is laid out for; a name
// (a person, a status, a currency) of up to four characters.
const UNBROKEN = { ...WIDEST, name: '四字人名', flag: '否' }
// A text column wraps within what it is given: a fit counts six characters for it.
const TEXT_EM = 6
const CELL_PADDING_EM = 0.8
const ROW_NUMBER_EM = 3

export const unbroken = (kind) => kind in UNBROKEN
// A header is at least half its characters wide, so that it reads on one or two lines.
export const headerEm = (label) => Math.ceil(String(label).length / 2)

function columnPx(column, size) {
  const kind = column.kind === 'amended' ? 'amount' : column.kind
  const content = unbroken(kind) ? textWidth(UNBROKEN[kind], `${size}px ${PRINT_FONT}`) : TEXT_EM * size
  return Math.max(content, headerEm(column.label) * size) + CELL_PADDING_EM * size + 1
}

// The orientation and font size at which these columns, beside the row number, fit the
// paper's width; the most readable that fits, else the smallest.
export function fitPage(columns, paper = 'A4') {
  const [short, long] = PAPERS[paper]
  const fits = ([orientation, size]) => {
    const width = ((orientation === 'portrait' ? short : long) - 2 * MARGIN_MM) * PX_PER_MM
    return ROW_NUMBER_EM * size + columns.reduce((sum, c) => sum + columnPx(c, size), 1) <= width
  }
  const [orientation, fontSize] = LAYOUTS.find(fits) || LAYOUTS[LAYOUTS.length - 1]
  return { orientation, fontSize }
}

// The print settings and the printed columns of one page, kept in persistent storage under
// "<stem>-print-settings" and "<stem>-print-col-settings" and written back on every change.
// The columns are kept as { prop: shown }: a column never chosen either way is shown unless it
// is `optional`, so one store serves pages whose column sets differ by tab. `fit` gives the
// layout of the default columns, taken by a page never printed from and by 恢复默认.
export function usePrintSettings(stem, fit = () => ({})) {
  const settingsKey = stem + '-print-settings'
  const columnsKey = stem + '-print-col-settings'
  const settings = reactive({ ...PRINT_DEFAULTS, ...(local.getJSON(settingsKey) || {}) })
  const shown = reactive({ ...(local.getJSON(columnsKey) || {}) })
  watch(settings, (v) => local.setJSON(settingsKey, v), { deep: true })
  watch(shown, (v) => local.setJSON(columnsKey, v), { deep: true })

  const isShown = (column) => shown[column.prop] ?? !column.optional
  function reset() {
    Object.assign(settings, PRINT_DEFAULTS, fit())
    for (const k of Object.keys(shown)) delete shown[k]
  }
  function fitIfNew() {
    if (!local.getJSON(settingsKey)) Object.assign(settings, fit())
  }
  return { settings, shown, isShown, reset, fitIfNew }
}

// Prints one element through the browser's own print: the element's copy is the only thing
// on the printed page, laid on the chosen paper.
export function printElement(el, { paper = 'A4', orientation = 'portrait' } = {}) {
  const root = document.createElement('div')
  root.id = 'print-root'
  root.appendChild(el.cloneNode(true))
  const page = document.createElement('style')
  page.textContent = `@page { size: ${paper} ${orientation}; margin: 12mm ${MARGIN_MM}mm; }`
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
