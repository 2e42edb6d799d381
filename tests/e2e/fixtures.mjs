// Data the flows need before they start, made through the API (never the actions under test).
import http from 'node:http'
import { ADMIN, assertEqual } from './harness.mjs'

export async function apiLogin(t) {
  const res = await t.api('/login', { method: 'POST', body: ADMIN })
  assertEqual(res.code, 200, 'api login')
  return res.token
}

// The settings row with some of its keys changed.
export async function saveSettings(t, token, changes) {
  const info = await t.api('/system/setting/info', { token })
  const res = await t.api('/system/setting/save', { method: 'POST', token, body: { ...info.data, ...changes } })
  assertEqual(res.code, 200, 'settings saved: ' + res.msg)
}

// A yyyy-mm-dd date `days` from today, in the local zone.
export function dayFromToday(days) {
  const d = new Date()
  d.setDate(d.getDate() + days)
  const pad = (n) => String(n).padStart(2, '0')
  return d.getFullYear() + '-' + pad(d.getMonth() + 1) + '-' + pad(d.getDate())
}

// Reference rows the pick lists and charts group by: [route, body] pairs.
export async function addReferences(t, token, list) {
  for (const [route, body] of list) {
    const res = await t.api(route, { method: 'POST', token, body })
    assertEqual(res.code, 200, route + ' ' + JSON.stringify(body) + ': ' + res.msg)
  }
}

export async function addContract(t, token, contract) {
  const res = await t.api('/files/contract/addContract', { method: 'POST', token, body: { sfklx: '收款', htsfgd: false, ...contract } })
  assertEqual(res.code, 200, 'contract ' + contract.htbh + ' made: ' + res.msg)
}

// An attachment uploaded for a contract still to be saved: the address its fileList names.
export async function uploadAttachment(t, token, name, text) {
  const body = new FormData()
  body.append('file', new Blob([text], { type: 'application/pdf' }), name)
  const res = await (await fetch(t.base + '/api/files/contract/uploadAttachment', { method: 'POST', headers: { Authorization: 'Bearer ' + token }, body })).json()
  assertEqual(res.code, 200, 'uploaded: ' + res.msg)
  return res.url
}

// A local stand-in for outside services, open to any page origin: path → the JSON answer, or
// a function of the request giving it.
export async function fakeServices(answers) {
  const seen = []
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Authorization' }
  const server = http.createServer((req, res) => {
    if (req.method === 'OPTIONS') return res.writeHead(204, cors).end()
    const url = new URL(req.url, 'http://x')
    seen.push(url.pathname)
    const answer = answers[url.pathname]
    const body = typeof answer === 'function' ? answer(req, url) : answer
    res.writeHead(body === undefined ? 404 : 200, { 'Content-Type': 'application/json', ...cors })
    res.end(body === undefined ? '{}' : JSON.stringify(body))
  })
  await new Promise((r) => server.listen(0, '127.0.0.1', r))
  server.unref()
  return { base: 'http://127.0.0.1:' + server.address().port, seen }
}
