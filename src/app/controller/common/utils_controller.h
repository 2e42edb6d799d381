#pragma once
// Small handlers every page may use, mounted under "/api/common" behind the login check.
// Failures answer the reply envelope with code 500 and a message; successes answer
// {"code": 200, "data": …, "msg": "success"} (not the envelope's "成功").
#include <filesystem>

namespace cv::http {
class Context;
}

namespace cv::controller::common {

// The backup page's permission string, which a download from the backup folder needs.
inline constexpr const char* kPermViewBackups = "database:databackup:view";

class UtilsController {
 public:
  // GET ?filename=: "data" true when the stored path names a file or folder. The name is
  // checked first (checkFileName).
  void FileExit(http::Context& ctx) const;

  // GET ?filename=: the file as an attachment (application/octet-stream, its name in
  // Content-Disposition in a form no name can break, Content-Transfer-Encoding binary);
  // "文件不存在" when it is no file. A file of the backup folder (a whole database, password
  // hashes included) needs kPermViewBackups or user 1; others get code 601 "权限不足".
  void DownloadFile(http::Context& ctx) const;

  // DELETE ?filename=: removes the file or empty folder; "data" true, "msg" "文件删除成功".
  // "文件不存在" when nothing is there, "删除文件失败" when it cannot be removed.
  void DelFile(http::Context& ctx) const;

  // GET ?roleStr= (else ?perm=): "data" whether the logged-in user holds that permission
  // string; user 1 holds every one. Errors: "权限字符串不能为空", "用户未登录".
  void GetMenuRoleByUserId(http::Context& ctx) const;

  // GET ?ip= (else the peer's address, else 127.0.0.1), header User-Agent: "data" {"ip",
  // "pro", "city", "addr", "browser", "os"} from GetAddress. Never fails.
  void GetLocationInfo(http::Context& ctx) const;

  // GET: "data" {"ipHosts" (the list), "geocodingHost", "forecastHost", "commercial"} for
  // the dashboard's weather, from the settings file. "commercial" is null unless host, key
  // id, project id and private key are all set; then it holds them, since the page signs
  // the service's token itself. Never fails.
  void WeatherSettings(http::Context& ctx) const;

  // GET ?text=: "data" the pinyin initials of the text by GetPinyinInitials, the rule the
  // name lists store; the partner dialog proposes them as the partner's initials. Never fails.
  void PinyinInitials(http::Context& ctx) const;

  // GET: opens help.pdf beside the program with the desktop's viewer; "msg" "success" and
  // no "data". Errors: "获取程序路径失败", "帮助文件不存在：help.pdf",
  // "打开帮助文件失败：" + the reason.
  void OpenHelpPdf(http::Context& ctx) const;
};

// Whether anything is at `path` (a file or a folder).
bool fileExists(const std::filesystem::path& path);

}  // namespace cv::controller::common
