// Fails on any difference between the server's descriptions (describe_tiers' output) and the
// pages': reference lists, record kinds, report columns, batch fields, and the permission
// strings (every string a page uses is in the database; every string of the database is
// used by a page or the route table). Usage: node tiers_agree.mjs <describe_tiers> <database> <frontend/src>
import { execFileSync } from 'node:child_process'
import { readdirSync, readFileSync } from 'node:fs'
import { register } from 'node:module'
import { join } from 'node:path'
import { pathToFileURL } from 'node:url'

const [describe, database, pages] = process.argv.slice(2)
process.env.CV_PAGES_URL = pathToFileURL(pages + '/').href
register('./page_loader.mjs', import.meta.url)
const server = JSON.parse(execFileSync(describe, [database], { encoding: 'utf8' }))
const { trees, nameLists } = await import(pathToFileURL(join(pages, 'api/baseset.js')))
const { RECORD_KINDS } = await import(pathToFileURL(join(pages, 'api/contractRecords.js')))
const reports = await import(pathToFileURL(join(pages, 'views/chart/reports.js')))
const { contractFields, batchFields } = await import(pathToFileURL(join(pages, 'views/files/contract/fields.js')))

const faults = []
const same = (what, page, ours) => {
  if (page !== ours) faults.push(`${what}: the pages say ${JSON.stringify(page)}, the server ${JSON.stringify(ours)}`)
}

// Reference lists: one server description per page description, by route prefix.
for (const [group, pageKinds] of [['trees', trees], ['nameLists', nameLists]]) {
  const ours = new Map(server[group].map((k) => [k.base, k]))
  same(`${group} count`, Object.keys(pageKinds).length, ours.size)
  for (const kind of Object.values(pageKinds)) {
    const mine = ours.get(kind.base)
    if (!mine) {
      faults.push(`${group} ${kind.base}: no such list on the server`)
      continue
    }
    for (const key of ['noun', 'perm', 'nameKey']) same(`${kind.base} ${key}`, kind[key], mine[key])
    same(`${kind.base} addPath`, kind.addPath || '', mine.addPath)
  }
}

// Record kinds: routes, strings, numbering, and each column's title where the export has it.
const records = new Map(server.records.map((k) => [k.route, k]))
same('record kinds', RECORD_KINDS.length, records.size)
for (const kind of RECORD_KINDS) {
  const mine = records.get(kind.route)
  if (!mine) {
    faults.push(`record kind ${kind.route}: no such kind on the server`)
    continue
  }
  same(`${kind.route} perm`, kind.perm, 'files:' + mine.perm)
  same(`${kind.route} number`, kind.number || '', mine.number)
  same(`${kind.route} proposal`, kind.proposal || '', mine.proposal)
  const titles = new Map(mine.columns.map((c) => [c.key, c.title]))
  for (const column of kind.columns) {
    if (titles.has(column.prop)) same(`${kind.route} column ${column.prop}`, column.label, titles.get(column.prop))
    else faults.push(`${kind.route} column ${column.prop}: not in the server's export`)
  }
}

// Reports: each page column is a key of the server's rows, titled as the export titles it.
const checkColumns = (what, columns, ours) => {
  const titles = new Map(ours.columns.map((c) => [c.key, c.title]))
  for (const column of columns) {
    if (!titles.has(column.prop)) faults.push(`${what} column ${column.prop}: not in the server's rows`)
    else if (titles.get(column.prop)) same(`${what} column ${column.prop}`, column.label, titles.get(column.prop))
  }
}
const ourReports = new Map(server.reports.map((r) => [r.key, r]))
const pageReports = Object.values(reports).filter((r) => r && r.key)
for (const report of pageReports) {
  if (report.variants) {
    for (const v of report.variants) {
      const mine = server.reminders[v.params.remindType]
      if (mine) checkColumns(`${report.key} ${v.name}`, v.columns, mine)
      else faults.push(`${report.key} ${v.name}: no such variant on the server`)
    }
  } else if (ourReports.has(report.key)) checkColumns(report.key, report.columns, ourReports.get(report.key))
  else faults.push(`report ${report.key}: no such report on the server`)
}

// Batch fields: the pages offer exactly the columns the server writes, under names it
// accepts, and the log title names each as the form labels it.
const batchByName = new Map(server.batchFields.map((f) => [f.name, f]))
same('batch columns', [...batchFields].sort().join(), [...new Set(server.batchFields.map((f) => f.column))].sort().join())
for (const key of batchFields) {
  const field = batchByName.get(key)
  const label = contractFields.find((f) => f.key === key)?.label
  if (!field) faults.push(`batch field ${key}: the server takes no such name`)
  else same(`batch field ${key} title`, ` 的${label}为：`, field.titlePiece)
}

// Permission strings: the literal ones in the pages' sources, and those the descriptions make.
const used = new Set()
const walk = (dir) => {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name)
    if (entry.isDirectory()) walk(path)
    else if (/\.(vue|js)$/.test(entry.name))
      for (const m of readFileSync(path, 'utf8').matchAll(/['"`]([a-zA-Z]+:[a-zA-Z]+:[a-zA-Z]+)['"`]/g)) used.add(m[1])
  }
}
walk(pages)
for (const kind of [...Object.values(trees), ...Object.values(nameLists)]) used.add(kind.perm)
for (const kind of RECORD_KINDS) for (const action of ['add', 'edit', 'delete', 'export']) used.add(`${kind.perm}:${action}`)
for (const report of pageReports) for (const action of ['export', 'print']) used.add(`chart:${report.key}:${action}`)
// Button rows of the shipped menu that no page checks yet; each waits for its page to guard
// the control it names (the report's search), and leaves this list when it does.
const unguarded = new Set([
  'chart:amendmentInfo:list', 'chart:breachInfo:list', 'chart:claimInfo:list', 'chart:executionInfo:list',
  'chart:paymentInfo:list', 'chart:paymentSum:list',
])
for (const perm of unguarded) if (used.has(perm)) faults.push(`${perm}: a page checks it now; take it off the waiting list`)
const seed = new Set(server.seedPerms)
for (const perm of [...used].sort()) if (!seed.has(perm)) faults.push(`${perm}: used by the pages, not in the database`)
const routes = new Set(server.routePerms)
for (const perm of [...seed].sort())
  if (!used.has(perm) && !routes.has(perm) && !unguarded.has(perm)) faults.push(`${perm}: in the database, used by no page and no route`)

if (faults.length) {
  console.error(faults.join('\n'))
  process.exit(1)
}
console.log('the pages and the server agree')
