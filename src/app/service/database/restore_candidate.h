#pragma once
// What a file must be before a restore puts it in place of the live database.
#include <string>

#include "framework/result.h"

namespace cv::service::database {

// Checks, read-only (nothing of the file is run or written), that the database file at
// `path` is whole and a database of this system: every table of the shipped schema with at
// least its columns, user 1 with a password hash, and no trigger, view or virtual table
// that the shipped schema lacks. `path` must not change during the check. Errors:
// "备份文件已损坏，无法恢复：%v", "备份文件中没有用户表（sys_user），不是本系统的数据库",
// "备份文件中有本系统数据库没有的触发器、视图或虚拟表，不能恢复：" and what was found,
// "不是本系统的数据库：缺少表 " and the tables, "不是本系统的数据库：" and each table's
// missing columns, "不是本系统的数据库：没有管理员用户（用户 1）或其密码".
Status CheckRestoreCandidate(const std::string& path);

}  // namespace cv::service::database
