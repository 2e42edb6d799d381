import { formatAmount } from '@/utils/decimal'

// A cell as the lists and their printouts show it, by the column's kind.
export function cellText(column, row) {
  const v = row[column.prop]
  if (v === null || v === undefined) return ''
  switch (column.kind) {
    case 'amount': return formatAmount(v)
    case 'date': return String(v).slice(0, 10)
    case 'flag': return v ? '是' : '否'
    default: return String(v)
  }
}
