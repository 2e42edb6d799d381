import request from '@/utils/request'
import { listAttachments } from '@/api/contract'
import { RECORD_KINDS } from '@/api/contractRecords'

// The contracts counted one by one: as many as the delete question names.
const COUNTED = 3
const WORDS = { payment: '收付款', execution: '执行', amendment: '变更', breach: '违约', claim: '索赔' }
const sum = (list) => list.reduce((a, b) => a + b, 0)

// An empty number would match every record in the lists' filter.
const recordCount = (kind, htbh) =>
  !htbh ? Promise.resolve(0) : request({ url: kind.base + '/list', method: 'get', params: { htbh, pageNum: 1, pageSize: 1 }, silent: true }).then((res) => Number(res.total) || 0)
const fileCount = (id) => listAttachments(id).then((res) => (res.data || []).length)

// What deleting the contracts takes with them: their records of every kind and their
// attachments, with the counts read for the contracts the question names.
export async function contractDeleteAlong(rows) {
  const general = `其${RECORD_KINDS.map((k) => WORDS[k.key]).join('、')}记录和附件将一并删除。`
  if (rows.length > COUNTED) return general
  try {
    const records = await Promise.all(RECORD_KINDS.map(async (k) => [k, sum(await Promise.all(rows.map((r) => recordCount(k, r.htbh))))]))
    const files = sum(await Promise.all(rows.map((r) => fileCount(r.id))))
    return `将一并删除其${records.map(([k, n]) => `${WORDS[k.key]}记录 ${n} 条`).join('、')}和附件 ${files} 个。`
  } catch {
    return general
  }
}
