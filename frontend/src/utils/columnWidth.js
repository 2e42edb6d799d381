// Widths of the lists' columns. A column whose values must never be cut is as wide as its widest
// value in the table's own font; the text columns take what is left and give way first (cut,
// with the whole text on hover).
import { textWidth } from '@/utils/textWidth'

// The widest value of each kind that is never cut: any amount up to 999,999,999.99 with its
// sign, a date, and a number as the pages propose them.
export const WIDEST = { amount: '-999,999,999.99', date: '2027-12-31', code: 'HT-20271231-0001' }
// A table cell's padding (12 px a side), its border and a pixel of rounding.
const CELL_PADDING = 26
const TEXT_MIN_WIDTH = 80

function tableFont(weight) {
  return `${weight} 14px ${getComputedStyle(document.body).fontFamily}`
}

// Headers and totals are set bold: the values are measured so too.
function wholeWidth(kind, label, shown) {
  const bold = tableFont(600)
  const widest = Math.max(textWidth(WIDEST[kind], tableFont(400)), textWidth(label, bold), ...shown.map((v) => textWidth(v, bold)))
  return Math.ceil(widest) + CELL_PADDING
}

// The el-table-column width props of a column { label, kind, width } showing the texts `shown`
// (its cells and its total): amounts, dates and numbers a fixed width, wider still for a longer
// value shown; a cell that may hold an amount (an amendment's before and after values) at
// least an amount; text at least its own `width`, and whatever room is left.
export function columnWidths(column, shown = []) {
  const { kind, label } = column
  if (kind in WIDEST) return { width: wholeWidth(kind, label, shown) }
  const least = kind === 'amended' ? wholeWidth('amount', label, []) : 0
  return { minWidth: Math.max(least, column.width || TEXT_MIN_WIDTH) }
}
