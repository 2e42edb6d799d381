// Amounts arrive as exact decimal texts ("1500.5"); sums are taken on scaled integers, never
// on floating-point numbers, and shown with two places.
function parse(text) {
  const m = /^\s*(-?)(\d*)(?:\.(\d*))?\s*$/.exec(String(text ?? ''))
  if (!m || (!m[2] && !m[3])) return null
  return { sign: m[1] ? -1n : 1n, int: m[2] || '0', frac: m[3] || '' }
}

// The exact sum of the texts that read as decimals, with two places (halves away from zero).
export function sumAmounts(values) {
  const parsed = values.map(parse).filter(Boolean)
  const scale = Math.max(2, ...parsed.map((p) => p.frac.length))
  let total = 0n
  for (const p of parsed) total += p.sign * BigInt(p.int + p.frac.padEnd(scale, '0'))
  return fixed(total, scale)
}

// One amount with two places; empty text stays empty.
export function formatAmount(value, { grouped = true } = {}) {
  if (value === null || value === undefined || value === '') return ''
  const p = parse(value)
  if (!p) return String(value)
  const scale = Math.max(2, p.frac.length)
  const out = fixed(p.sign * BigInt(p.int + p.frac.padEnd(scale, '0')), scale)
  return grouped ? group(out) : out
}

function fixed(scaled, scale) {
  const negative = scaled < 0n
  let v = negative ? -scaled : scaled
  const drop = 10n ** BigInt(scale - 2)
  const rest = v % drop
  v /= drop
  if (rest * 2n >= drop && drop > 1n) v += 1n
  const digits = v.toString().padStart(3, '0')
  const text = digits.slice(0, -2) + '.' + digits.slice(-2)
  return (negative && v !== 0n ? '-' : '') + text
}

function group(text) {
  const [int, frac] = text.split('.')
  return int.replace(/\B(?=(\d{3})+(?!\d))/g, ',') + '.' + frac
}
