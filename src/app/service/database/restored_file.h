#pragma once
// The file a restore puts in place of the live database: the shipped schema holding a
// backup's data.
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::service::database {

struct RestoredFile {
  // The shipped names of the restore page's menu rows put back (PutBackRestorePageMenus).
  std::vector<std::string> MenusPutBack;
};

// Builds at `target` (replaced when it exists) a new database from the shipped schema and
// copies into it, from the backup at `candidate` attached read-only, the rows of every
// shipped column of every shipped table and the autoincrement counters of those tables, so
// that no id is given out twice. Whatever else the backup holds (tables, columns, indexes,
// CHECKs of its own) stays behind. The backup is first checked (CheckRestoreCandidate); the
// restore page's menus are then put back where needed; the file is synced. On failure no
// file is left at `target`. Errors: those of CheckRestoreCandidate, "备份文件中表 %s 的数据
// 不符合本系统的数据库结构，不能恢复：%v" (a row the shipped schema refuses), "恢复数据库失败: %v".
Result<RestoredFile> BuildRestoredFile(const std::string& candidate, const std::string& target);

}  // namespace cv::service::database
