import request from '@/utils/request'

// A backup or a restore copies the whole database: longer than the usual ten seconds.
const LONG = 10 * 60 * 1000

export const getLastBackupDateTime = () => request({ url: '/database/backup/getLastBackupDateTime', method: 'get' })

export const getBackupPathInfo = (silent = false) => request({ url: '/database/backup/getBackupPathInfo', method: 'get', silent })

export const getBackupFiles = () => request({ url: '/database/backup/getBackFiles', method: 'get' })

export const getAutoBackupParameters = () => request({ url: '/database/backup/getAutoBackupParameters', method: 'get' })

export const startBackup = () => request({ url: '/database/backup/startBackup', method: 'post', timeout: LONG })

export const deleteBackupFiles = (filenames) => request({ url: '/database/backup/deleteBackupFiles', method: 'post', data: { filenames } })

// { isBackupEveryday, isBackupEveryWeek, value1: daily hh:mm, weekSelect: "1" Sunday … "7", value2: weekly hh:mm }
export const saveAutoBackupParameters = (data) => request({ url: '/database/backup/saveAutoBackupParameters', method: 'post', data })

export const databaseRestore = (filename) =>
  request({ url: '/database/restore/databaseRestore', method: 'put', data: { filename }, timeout: LONG })

export const clearData = (flags) => request({ url: '/database/clear/clearData', method: 'post', data: flags, timeout: LONG })

export const clearDataByDate = (data) => request({ url: '/database/clear/clearDataByDate', method: 'post', data, timeout: LONG })

// A backup file as a blob (the plain-browser way to save one).
export const downloadBackupFile = (name) =>
  request({
    url: '/common/download',
    method: 'get',
    params: { filename: '/upFiles/backup/' + name },
    responseType: 'blob',
    fullResponse: true,
    silent: true,
    timeout: LONG,
  })
