#pragma once
// The files of contract attachments: moved from the temporary directory into
// upFiles/Contract when a contract is saved, and removed once no row names them.
//
// Invariant: a file is only ever written or removed as a plain name directly inside the
// Contract folder, and removed only after the rows that named it are committed away and
// while no remaining row names it (a contract added as a copy shares its original's files).
#include <cstdint>
#include <string>
#include <vector>

#include "app/dto/files/contract_requests.h"
#include "framework/result.h"

namespace cv::dal {
class Conn;
class Database;
}  // namespace cv::dal

namespace cv::service::files {

class ContractService;

// What every attachment row written here holds before the stored file name.
inline constexpr const char* kAttachmentPathPrefix = "/upFiles/Contract/";

// Whether `path` is kAttachmentPathPrefix and a plain file name, and an attachment row
// already holds it. A failed read is an error.
Result<bool> IsHeldAttachmentPath(dal::Conn& c, const std::string& path);

// Moves each listed upload (the name after the url's last "/" or "\") from the temporary
// directory into the Contract folder and records it for the contract, in order; the
// first failure stops: earlier items stay moved and recorded, it and later ones stay in
// the temporary directory. The error names the contract as saved and the failed item:
// "合同已保存，附件 " + url + " 未能保存: " + the reason ("创建Contract目录失败: %v",
// "附件源文件不存在(可能上传后已被清理): %s", "打开附件源文件失败: %v", "创建目标附件文件
// 失败: %v", "复制附件文件失败: %v", "插入数据库失败: %v").
Status handleBusinessContractAttachments(const ContractService& service, int64_t contractId,
                                         const std::vector<dto::files::FileListItem>& files);

// Removes the file of each path that no attachment row names any more, when it is a
// regular file directly inside the Contract folder; other paths are left alone. A failed
// removal is written to the standard error as "--删除附件文件失败: %v" and the rest go on.
void RemoveUnusedAttachmentFiles(dal::Database& db, const std::vector<std::string>& paths);

}  // namespace cv::service::files
