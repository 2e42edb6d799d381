import { formatAmount } from '@/utils/decimal'
import { amendableItem } from '@/api/contractRecords'

// The cell kinds of an amendment's before and after values, by the kind of item changed.
const amendedKinds = { money: 'amount', date: 'date' }

// The kind of a column's cell in a row ('amended': as the row's amended item).
export function cellKind(column, row) {
  return column.kind === 'amended' ? amendedKinds[amendableItem(row.bgxm)?.kind] : column.kind
}

// A cell as the lists and their printouts show it, by the column's kind.
export function cellText(column, row) {
  const v = row[column.prop]
  if (v === null || v === undefined) return ''
  switch (cellKind(column, row)) {
    case 'amount': return formatAmount(v)
    case 'date': return String(v).slice(0, 10)
    case 'flag': return v ? '是' : '否'
    default: return String(v)
  }
}
