#pragma once
// What a file must be before a restore takes its data.
#include "framework/result.h"

namespace cv::dal {
class Conn;
}

namespace cv::service::database {

// Checks, by reading only, the database attached to `c` as "candidate" against the shipped
// schema that `c`'s main database holds: whole (quick_check), no trigger, view or virtual
// table that the shipped schema lacks (they would run code of their own), every shipped
// table with at least its columns, and user 1 with a password hash and enabled. Errors:
// "备份文件已损坏，无法恢复：%v", "备份文件中有本系统数据库没有的触发器、视图或虚拟表，不能恢复："
// and what was found, "所选文件不是本系统的备份文件：" and the missing tables or columns (at
// most three, then "等 N 项"), or "没有管理员用户（用户 1）或其密码", and
// "备份中的超级管理员账号已停用，恢复后将无法登录，已取消恢复".
Status CheckRestoreCandidate(dal::Conn& c);

}  // namespace cv::service::database
