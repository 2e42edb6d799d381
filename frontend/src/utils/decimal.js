// Amounts arrive as exact decimal texts ("1500.5"); sums, differences and comparisons are taken
// on scaled integers, never on floating-point numbers, and shown with two places.
function parse(text) {
  const m = /^\s*(-?)(\d*)(?:\.(\d*))?\s*$/.exec(String(text ?? ''))
  if (!m || (!m[2] && !m[3])) return null
  return { sign: m[1] ? -1n : 1n, int: m[2] || '0', frac: m[3] || '' }
}

// The value as an integer count of 10^-scale; a text that reads as no decimal counts as 0.
function exact(value) {
  const p = parse(value)
  return p ? { units: p.sign * BigInt(p.int + p.frac), scale: p.frac.length } : { units: 0n, scale: 0 }
}

const unitsAt = (v, scale) => v.units * 10n ** BigInt(scale - v.scale)

// A typed amount the server stores as it stands: digits, a sign, at most two places.
export const isAmountText = (text) => /^-?\d+(\.\d{1,2})?$/.test(String(text ?? ''))

// The exact sum of the texts that read as decimals, with two places (halves away from zero).
export function sumAmounts(values) {
  const parsed = values.filter((v) => parse(v)).map(exact)
  const scale = Math.max(2, ...parsed.map((p) => p.scale))
  let total = 0n
  for (const p of parsed) total += unitsAt(p, scale)
  return fixed(total, scale)
}

// a − b, exact, with two places.
export function subtractAmounts(a, b) {
  const x = exact(a)
  const y = exact(b)
  const scale = Math.max(2, x.scale, y.scale)
  return fixed(unitsAt(x, scale) - unitsAt(y, scale), scale)
}

// −1, 0 or 1 as a is below, equal to or above b.
export function compareAmounts(a, b) {
  const x = exact(a)
  const y = exact(b)
  const scale = Math.max(x.scale, y.scale)
  const d = unitsAt(x, scale) - unitsAt(y, scale)
  return d < 0n ? -1 : d > 0n ? 1 : 0
}

// The amount divided by 10^places, exact (an amount in units of 10,000 is scaleDown(v, 4)).
export function scaleDown(value, places) {
  const v = exact(value)
  const scale = v.scale + places
  const negative = v.units < 0n
  const digits = (negative ? -v.units : v.units).toString().padStart(scale + 1, '0')
  return (negative ? '-' : '') + digits.slice(0, digits.length - scale) + '.' + digits.slice(digits.length - scale)
}

// One amount with two places; empty text stays empty.
export function formatAmount(value, { grouped = true } = {}) {
  if (value === null || value === undefined || value === '') return ''
  if (!parse(value)) return String(value)
  const v = exact(value)
  const scale = Math.max(2, v.scale)
  const out = fixed(unitsAt(v, scale), scale)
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

// The form rule of an amount field: empty passes, anything else must be an amount text.
export const amountRule = (label) => ({
  validator: (_rule, v, cb) => (v === '' || v == null || isAmountText(v) ? cb() : cb(new Error(label + '须为数字，最多两位小数'))),
  trigger: 'blur',
})
