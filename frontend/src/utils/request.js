import axios from 'axios'
import { ElMessage, ElMessageBox, ElNotification, ElLoading } from 'element-plus'
import { getToken } from './auth'
import { computeBaseUrl } from './baseUrl'
import { session, SESSION_OBJ_KEY } from './storage'
import { blobValidate, saveBlob, fileNameFromDisposition } from './download'

export const errorCode = {
  401: '认证失败，无法访问系统资源',
  403: '当前操作没有权限',
  404: '访问资源不存在',
  default: '系统未知错误，请反馈给管理员',
}

export const EXPIRED_TEXT = '无效的会话，或者会话已过期，请重新登录。'
export const REPEAT_TEXT = '数据正在处理，请勿重复提交'
const REPEAT_LIMIT = 5 * 1024 * 1024

// Query text as the server reads it: empty values are left out, objects become key[sub]=value.
export function tansParams(params) {
  const parts = []
  for (const key of Object.keys(params || {})) {
    const value = params[key]
    if (value === null || value === undefined || value === '') continue
    if (typeof value === 'object' && !Array.isArray(value)) {
      for (const sub of Object.keys(value)) {
        const v = value[sub]
        if (v === null || v === undefined || v === '') continue
        parts.push(encodeURIComponent(`${key}[${sub}]`) + '=' + encodeURIComponent(v))
      }
    } else {
      parts.push(encodeURIComponent(key) + '=' + encodeURIComponent(value))
    }
  }
  return parts.join('&')
}

// "/api/x" and "/x" reach the same route; absolute addresses are left alone.
export function normalizePath(url) {
  if (/^[a-z][a-z0-9+.-]*:\/\//i.test(url)) return url
  return url.startsWith('/api/') ? url.slice(4) : url
}

export const reLogin = { show: false }

// What "重新登录" does is decided by the application (clear the login, go to the login page).
let onReLogin = () => {}
export function setReLoginHandler(fn) {
  onReLogin = fn
}

const service = axios.create({
  baseURL: computeBaseUrl(),
  timeout: 10000,
  headers: { 'Content-Type': 'application/json;charset=utf-8' },
})

// Refreshed once the pages know whether the shell is there.
export function refreshBaseUrl() {
  service.defaults.baseURL = computeBaseUrl()
}

function headerFlag(headers, name) {
  const value = headers[name]
  delete headers[name]
  return value
}

service.interceptors.request.use((config) => {
  const headers = config.headers
  const isToken = headerFlag(headers, 'isToken') === false
  const repeatSubmit = headerFlag(headers, 'repeatSubmit')
  const interval = Number(headerFlag(headers, 'interval')) || 1000
  config.url = normalizePath(config.url || '')
  // A form with files goes out as multipart: the default JSON type would make the client
  // serialise it as JSON. Without a type the browser writes the multipart one and its boundary.
  if (config.data instanceof FormData) headers.delete('Content-Type')
  if (getToken() && !isToken) {
    headers.Authorization = 'Bearer ' + getToken()
  }
  if (config.params) {
    const query = tansParams(config.params)
    if (query) config.url += (config.url.includes('?') ? '&' : '?') + query
    config.params = {}
  }
  const method = (config.method || 'get').toLowerCase()
  if (repeatSubmit !== false && (method === 'post' || method === 'put')) {
    const data = typeof config.data === 'object' ? JSON.stringify(config.data) : config.data
    const requestObj = { url: config.url, data: data === undefined ? '' : data, time: Date.now() }
    const size = String(requestObj.data).length
    if (size < REPEAT_LIMIT) {
      const last = session.getJSON(SESSION_OBJ_KEY)
      if (last && last.url === requestObj.url && last.data === requestObj.data && requestObj.time - last.time < interval) {
        const err = new Error(REPEAT_TEXT)
        err.repeat = true
        if (!config.silent) ElMessage.warning(REPEAT_TEXT)
        return Promise.reject(err)
      }
      session.setJSON(SESSION_OBJ_KEY, requestObj)
    }
  }
  return config
})

service.interceptors.response.use(
  (res) => {
    const type = res.config.responseType
    if (type === 'blob' || type === 'arraybuffer') {
      return res.config.fullResponse ? res : res.data
    }
    const data = res.data
    if (data === null || typeof data !== 'object') {
      return data
    }
    const code = data.code ?? 200
    const msg = errorCode[code] || data.msg || errorCode.default
    const silent = res.config.silent
    if (code === 401) {
      if (getToken() && !reLogin.show) {
        reLogin.show = true
        ElMessageBox.confirm('登录状态已过期，您可以继续留在该页面，或者重新登录', '系统提示', {
          confirmButtonText: '重新登录',
          cancelButtonText: '取消',
          type: 'warning',
        })
          .then(() => {
            reLogin.show = false
            onReLogin()
          })
          .catch(() => {
            reLogin.show = false
          })
      }
      const err = new Error(EXPIRED_TEXT)
      err.code = 401
      return Promise.reject(err)
    }
    if (code === 200) return data
    const err = new Error(msg)
    err.code = code
    err.envelope = data
    if (!silent) {
      if (code === 500) ElMessage({ message: msg, type: 'error' })
      else if (code === 601) ElMessage({ message: msg, type: 'warning' })
      else ElNotification.error({ title: msg })
    }
    return Promise.reject(err)
  },
  (error) => {
    // A refused repeat never left the page; its caller has been told already.
    if (error && error.repeat) return Promise.reject(error)
    let message = error.message || ''
    if (error.code === 'ECONNABORTED' || message.includes('timeout')) {
      message = '系统接口请求超时'
    } else if (error.response && error.response.status) {
      message = '系统接口' + String(error.response.status).padStart(3, '0').slice(-3) + '异常'
    } else if (message === 'Network Error' || error.code === 'ERR_NETWORK') {
      message = '后端接口连接异常'
    }
    const err = new Error(message)
    err.transport = true
    if (!(error.config && error.config.silent)) {
      ElMessage({ message, type: 'error', duration: 5 * 1000 })
    }
    return Promise.reject(err)
  },
)

// Every workbook export: a form-encoded POST answered by a blob. The file takes `name` when the
// page fixes one (the import templates), else the server's name, else `fallback`.
let downloadLoading
export async function download(url, params, { name, fallback } = {}, config = {}) {
  downloadLoading = ElLoading.service({ text: '正在下载数据，请稍候', background: 'rgba(0, 0, 0, 0.7)' })
  try {
    const res = await service.post(url, tansParams(params), {
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      responseType: 'blob',
      fullResponse: true,
      silent: true,
      ...config,
    })
    const blob = res.data
    if (blobValidate(blob)) {
      const fileName = name || fileNameFromDisposition(res.headers['content-disposition']) || fallback || 'download.xlsx'
      saveBlob(blob, fileName)
      setTimeout(() => ElMessage.success('文件下载已启动，请稍后在文件保存记录中查看'), 1000)
      return true
    }
    const text = await blob.text()
    let envelope = {}
    try { envelope = JSON.parse(text) } catch { /* not an envelope */ }
    const msg = errorCode[envelope.code] || envelope.msg || errorCode.default
    ElMessage.error(msg)
    return false
  } catch (e) {
    if (e && e.repeat) ElMessage.warning(REPEAT_TEXT)
    else ElMessage.error('下载文件出现错误，请联系管理员！')
    return false
  } finally {
    downloadLoading.close()
  }
}

export default service
