// A blob that is not JSON is the file; a JSON blob is an envelope telling why there is none.
export function blobValidate(blob) {
  return !String(blob && blob.type).toLowerCase().includes('application/json')
}

export function fileNameFromDisposition(header) {
  if (!header) return ''
  const star = /filename\*\s*=\s*(?:UTF-8'')?([^;]+)/i.exec(header)
  if (star) {
    try { return decodeURIComponent(star[1].trim().replace(/^"|"$/g, '')) } catch { /* fall through */ }
  }
  const plain = /filename\s*=\s*("?)([^";]+)\1/i.exec(header)
  return plain ? plain[2].trim() : ''
}

export function saveBlob(blob, name) {
  const url = URL.createObjectURL(blob)
  const a = document.createElement('a')
  a.href = url
  a.download = name
  a.style.display = 'none'
  document.body.appendChild(a)
  a.click()
  a.remove()
  setTimeout(() => URL.revokeObjectURL(url), 10000)
}
