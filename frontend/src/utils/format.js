export function formatTime(value) {
  if (!value) return ''
  return String(value).replace('T', ' ').slice(0, 19)
}

// Date-range pickers give yyyy-mm-dd; the server compares whole date-time texts.
export function addDateRange(params, range, begin, end) {
  const out = { ...params }
  if (Array.isArray(range) && range.length === 2 && range[0] && range[1]) {
    out[begin] = range[0] + ' 00:00:00'
    out[end] = range[1] + ' 23:59:59'
  }
  return out
}
