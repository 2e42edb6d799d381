/*
 * Carries uploaded files from the temporary directory into permanent storage and deletes stored
 * files that are no longer referenced. A save goes through handleBusinessContractAttachments,
 * which makes the folder and hands each item to MoveOne for the copy, the row and the cleanup.
 * Removal runs the other way: a stored path is reduced to its plain file name, checked against the
 * attachment rows and only then deleted.
 */
#include "app/service/files/contract_attachment_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "app/model/files/contract_attachment.h"
#include "app/service/files/contract_service.h"
#include "common/utils/safe_path.h"
#include "config/config.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::files {

namespace fs = std::filesystem;
using model::files::ContractAttachment;

// Must stay the folder that kAttachmentPathPrefix stands for, because StoredName strips that
// prefix and the rest is joined to this path.
static fs::path ContractFolder() { return fs::path(config::AppConfig().Cvsoft.UpFilesPath) / "Contract"; }

// The explicit length 3 keeps the NUL byte in the set of refused characters; a plain literal would
// end before it.
static bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The stored file name of an attachment path; empty when the path is none of ours.
static std::string StoredName(const std::string& path) {
  // "/upFiles/Contract/a.pdf" gives "a.pdf", while "/upFiles/Contract/x/a.pdf" gives "" because
  // the rest still holds a slash.
  std::string prefix = kAttachmentPathPrefix;
  if (!path.starts_with(prefix)) return {};
  std::string name = path.substr(prefix.size());
  return IsPlainName(name) ? name : std::string();
}

Result<bool> IsHeldAttachmentPath(dal::Conn& c, const std::string& path) {
  if (StoredName(path).empty()) return false;
  auto rows = dal::Query<ContractAttachment>().Where("file_path = ?", {path}).Count(c);
  if (!rows) return rows.status();
  return *rows > 0;
}

static std::string SystemText() { return std::strerror(errno); }

// Copies one upload into the Contract folder and records it; the temporary file goes
// only once the row is there.
static Status MoveOne(const ContractService& service, int64_t contractId, const std::string& url) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole url is the
  // name.
  std::string name = url.substr(url.find_last_of("/\\") + 1);
  fs::path tempFolder = config::AppConfig().Cvsoft.TempPicPath;
  fs::path source = tempFolder / name;
  std::error_code ec;
  auto checked = utils::SafeJoin(tempFolder, name);
  if (!IsPlainName(name) || !checked || !fs::is_regular_file(*checked, ec))
    return Status::Error("附件源文件不存在(可能上传后已被清理): " + source.string());
  std::ifstream in(*checked, std::ios::binary);
  if (!in) return Status::Error("打开附件源文件失败: " + SystemText());
  fs::path target = ContractFolder() / name;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return Status::Error("创建目标附件文件失败: " + SystemText());
  out << in.rdbuf();
  out.close();
  // Closed before the test because buffered bytes may fail only when flushed. An empty source
  // fails here as well: inserting no characters sets the stream's failbit.
  if (!out || in.bad()) {
    fs::remove(target, ec);
    return Status::Error("复制附件文件失败: " + SystemText());
  }
  // Without a row nothing would refer to the copy, so it is taken back; the temporary file is
  // still in place.
  if (auto s = service.CreateContractAttachment(contractId, kAttachmentPathPrefix + name); !s) {
    fs::remove(target, ec);
    return s;
  }
  // File and row are both stored by now, so a leftover temporary file is only logged.
  if (fs::remove(*checked, ec); ec) std::cerr << "--删除临时文件失败: " << ec.message() << "\n";
  return Status::Ok();
}

Status handleBusinessContractAttachments(const ContractService& service, int64_t contractId,
                                         const std::vector<dto::files::FileListItem>& files) {
  auto saved = [](const std::string& url, const std::string& reason) {
    return Status::Error("合同已保存，附件 " + url + " 未能保存: " + reason);
  };
  std::error_code ec;
  fs::create_directories(ContractFolder(), ec);
  // The folder is made even for an empty list, so the message must not call front() on one.
  if (ec) return saved(files.empty() ? "" : files.front().Url, "创建Contract目录失败: " + ec.message());
  for (const auto& file : files)
    if (auto s = MoveOne(service, contractId, file.Url); !s) return saved(file.Url, s.message());
  return Status::Ok();
}

void RemoveUnusedAttachmentFiles(dal::Database& db, const std::vector<std::string>& paths) {
  // Under the lock, so that no copy can record a path between the check and the removal.
  db.Run([&](dal::Conn& c) {
    for (const auto& path : paths) {
      std::string name = StoredName(path);
      if (name.empty()) continue;
      auto named = dal::Query<ContractAttachment>().Where("file_path = ?", {path}).Count(c);
      // A failed count keeps the file, since it can't show that the path is unused.
      if (!named || *named > 0) continue;
      fs::path file = ContractFolder() / name;
      std::error_code ec;
      // symlink_status does not follow links, so a symbolic link is left in place.
      if (!fs::is_regular_file(fs::symlink_status(file, ec))) continue;
      if (fs::remove(file, ec); ec) std::cerr << "--删除附件文件失败: " << ec.message() << "\n";
    }
    return 0;
  });
}

}  // namespace cv::service::files
