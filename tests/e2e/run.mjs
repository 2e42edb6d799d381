// node run.mjs <flow>: runs tests/e2e/flows/<flow>.mjs against the real program.
import path from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { run } from './harness.mjs'

const name = process.argv[2]
if (!name) {
  console.error('usage: node run.mjs <flow>')
  process.exit(2)
}
const here = path.dirname(fileURLToPath(import.meta.url))
const mod = await import(pathToFileURL(path.join(here, 'flows', name + '.mjs')).href)
await run(name, mod.default, mod.settings)
