/*
 * Stores an upload under a new name built from the client's file name, the local time and random
 * digits. StoreContractUpload refuses empty content, asks AttachmentStoredName for the name, then
 * writes the file and returns folder name plus stored name as its url. Nothing is created on disk
 * until the name has been accepted.
 */
#include "app/service/files/contract_attachment_upload.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/upload/folder_name.h"
#include "config/config.h"

namespace cv::service::files {

namespace fs = std::filesystem;

// Works byte by byte. The cast to unsigned matters where char is signed: bytes of UTF-8 text from
// 0x80 up would otherwise be negative, count as below 0x20 and turn into "_".
static std::string Sanitized(std::string_view text) {
  std::string out(text);
  std::replace_if(
      out.begin(), out.end(),
      [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
               std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
      },
      '_');
  return out;
}

// The name without the embedding, override and isolate controls (U+202A-U+202E,
// U+2066-U+2069), which would make a list show "evil\u202egnp.exe" as "evilexe.png".
static std::string WithoutBidiControls(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(name[i + k]); };
    // These controls take three bytes in UTF-8: U+202E is E2 80 AE and U+2066 is E2 81 A6. The
    // size test keeps both look-ahead reads inside the name, and i += 2 plus the loop's own step
    // skips all three.
    if (i + 2 < name.size() && byte(0) == 0xE2 &&
        ((byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) ||
         (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9))) {
      i += 2;
      continue;
    }
    out += name[i];
  }
  return out;
}

static std::string RandomHex8() {
  uuid_t id;
  uuid_generate_random(id);
  char text[37];
  uuid_unparse_lower(id, text);
  return std::string(text, 8);  // the first group: 8 digits before the first hyphen
}

Result<std::string> AttachmentStoredName(std::string_view fileName, std::time_t now) {
  std::string shown = WithoutBidiControls(fileName);
  std::string_view name = std::string_view(shown).substr(shown.find_last_of("/\\") + 1);
  // Searched after the controls are gone, so a name with only such a control behind its last dot
  // is refused too. "a.tar.gz" splits into "a.tar" and ".gz".
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return Status::Error("文件缺少后缀");
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  return Sanitized(name.substr(0, dot)) + "_" + stamp + "_" + RandomHex8() + Sanitized(name.substr(dot));
}

Result<std::string> StoreContractUpload(std::string_view fileName, std::string_view content) {
  if (content.empty()) return Status::Error("上传失败：文件内容为空");
  auto stored = AttachmentStoredName(fileName, std::time(nullptr));
  if (!stored) return stored.status();
  const std::string& folderPath = config::AppConfig().Cvsoft.TempPicPath;
  fs::path folder = folderPath;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Status::Error("创建附件保存临时目录失败: " + ec.message());
  fs::path file = folder / *stored;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(content.data(), std::streamsize(content.size()));
    // Closing inside the check brings out write errors that show only on flush; a partial file is
    // then removed.
    if (out) out.close();
    if (!out) {
      fs::remove(file, ec);
      return Status::Error("保存附件失败: " + std::string(std::strerror(errno)));
    }
  }
  // The result is ignored: failing to set the mode does not fail the upload.
  fs::permissions(file, fs::perms(0644), ec);
  return upload::FolderName(folderPath) + "/" + *stored;
}

}  // namespace cv::service::files
