/*
 * Small helper endpoints for the pages: stored files, a permission test, weather settings, pinyin
 * initials, address lookup and the help document. The three file handlers pass the requested name
 * through checkFileName before touching the disk and then use only the path it returns;
 * downloading and deleting add rules of their own for the backup folder. Failures mostly leave
 * early through Fail, and results go out through Succeed, except for a download, which sends the
 * file itself.
 */
#include "app/controller/common/utils_controller.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <system_error>

#include "app/security/administrator.h"
#include "app/security/security.h"
#include "app/service/database/backup_service.h"
#include "common/ipaddress/get_address.h"
#include "common/upload/build_upload_file_path.h"
#include "common/upload/folder_name.h"
#include "common/utils/pinyin.h"
#include "common/utils/safe_path.h"
#include "config/config.h"
#include "framework/http/context.h"
#include "framework/osutil/osutil.h"
#include "framework/response/response.h"

namespace cv::controller::common {

namespace fs = std::filesystem;

namespace {

void Fail(http::Context& ctx, std::string message) { response::NewError().SetMsg(std::move(message)).Json(ctx); }

// The data is a pointer so that a reply without it has no "data" key at all, while a JSON null
// passed in is still sent as null.
void Succeed(http::Context& ctx, std::string msg, const nlohmann::json* data = nullptr) {
  nlohmann::json body = {{"code", 200}, {"msg", std::move(msg)}};
  if (data) body["data"] = *data;
  ctx.JSON(200, body);
}

void Succeed(http::Context& ctx, std::string msg, const nlohmann::json& data) { Succeed(ctx, std::move(msg), &data); }

// The query "filename" as a path on disk. It must name the upload or the temporary folder
// first; "." and empty elements are dropped, and ".." is refused rather than resolved, so
// the text can climb nowhere (the checked join then keeps symlinks from leading out).
Result<fs::path> checkFileName(const http::Context& ctx) {
  std::string name = ctx.Query("filename");
  if (name.empty()) return Status::Error("文件名不能为空");
  // Done before the split, so that in "a\..\b" the ".." becomes an element of its own and is
  // refused below.
  std::replace(name.begin(), name.end(), '\\', '/');

  std::string cleaned;
  // After the last element slash equals the length, so start becomes length + 1 and the loop ends.
  // "./up//a.txt" is rebuilt as "up/a.txt"; "up/../a.txt" is refused at its second element.
  for (size_t start = 0; start <= name.size();) {
    size_t slash = std::min(name.find('/', start), name.size());
    std::string_view element = std::string_view(name).substr(start, slash - start);
    start = slash + 1;
    if (element.empty() || element == ".") continue;
    if (element == "..") return Status::Error("非法文件路径");
    if (!cleaned.empty()) cleaned += '/';
    cleaned += element;
  }

  const auto& cvsoft = config::AppConfig().Cvsoft;
  // Without a slash find gives npos and the whole text is taken. The element is compared whole, so
  // for a folder "up" the name "upx/a.txt" does not match.
  std::string_view first = std::string_view(cleaned).substr(0, cleaned.find('/'));
  if (first != upload::FolderName(cvsoft.UpFilesPath) && first != upload::FolderName(cvsoft.TempPicPath))
    return Status::Error("非法文件路径");
  return upload::BuildUploadFilePath(cleaned);
}

}  // namespace

bool fileExists(const fs::path& path) {
  // With the error_code a failed lookup does not throw. A folder counts as existing too, so
  // callers that need a file test for that themselves.
  std::error_code error;
  return fs::exists(fs::status(path, error));
}

void UtilsController::FileExit(http::Context& ctx) const {
  auto path = checkFileName(ctx);
  if (!path) return Fail(ctx, path.error());
  Succeed(ctx, "success", fileExists(*path));
}

void UtilsController::DownloadFile(http::Context& ctx) const {
  auto path = checkFileName(ctx);
  if (!path) return Fail(ctx, path.error());
  std::error_code error;
  int64_t userId = security::GetAuthUserId(ctx);
  // weakly_canonical resolves links in the backup folder's path and also works when the folder
  // does not exist yet. User 1 passes outright and others need kPermViewBackups. Testing this
  // before the file's existence means a refused user is not told whether the file is there.
  if (utils::IsInside(fs::weakly_canonical(service::database::BackupDir(), error), *path) && userId != 1 &&
      !security::HasPerm(userId, {kPermViewBackups}))
    return response::NewError().SetCode(601).SetMsg("权限不足").Json(ctx);
  // A folder is not sent either: the static responder would have nothing to send.
  if (!fs::is_regular_file(*path, error)) return Fail(ctx, "文件不存在");
  ctx.Header("Content-Transfer-Encoding", "binary");
  ctx.File(path->string(), "application/octet-stream", path->filename().string(), false);
}

void UtilsController::DelFile(http::Context& ctx) const {
  auto path = checkFileName(ctx);
  if (!path) return Fail(ctx, path.error());
  if (!fileExists(*path)) return Fail(ctx, "文件不存在");
  // Backups are whole databases and have a guarded route of their own; folders stay.
  std::error_code ignored;
  if (utils::IsInside(fs::weakly_canonical(service::database::BackupDir(), ignored), *path) ||
      !fs::is_regular_file(*path))
    return Fail(ctx, "不允许删除该文件");
  std::error_code error;
  // remove returns false without an error when the path is already gone, for instance deleted
  // since the test above; that is answered as a failure too.
  if (!fs::remove(*path, error) || error) return Fail(ctx, "删除文件失败");
  Succeed(ctx, "文件删除成功", true);
}

void UtilsController::GetMenuRoleByUserId(http::Context& ctx) const {
  std::string perm = ctx.Query("roleStr");
  // "roleStr" wins when both keys are sent; "perm" is read only if it is empty.
  if (perm.empty()) perm = ctx.Query("perm");
  if (perm.empty()) return Fail(ctx, "权限字符串不能为空");
  int64_t userId = security::GetAuthUserId(ctx);
  if (userId == 0) return Fail(ctx, "用户未登录");
  // The administrator is recognised by id and gets true for whatever permission is asked, without
  // a lookup.
  Succeed(ctx, "success", userId == security::kAdministratorUserId || security::HasPerm(userId, {perm}));
}

void UtilsController::WeatherSettings(http::Context& ctx) const {
  const auto& s = config::AppConfig().Settings;
  nlohmann::json hosts = nlohmann::json::array();
  // Splits at commas and skips empty items without trimming the others: "a,,b" gives ["a","b"],
  // and an empty setting gives an empty array.
  for (size_t at = 0; at <= s.WeatherIpHosts.size();) {
    size_t comma = std::min(s.WeatherIpHosts.find(',', at), s.WeatherIpHosts.size());
    if (comma > at) hosts.push_back(s.WeatherIpHosts.substr(at, comma - at));
    at = comma + 1;
  }
  // Stays null unless all four values are set, so the page receives either the complete set or
  // none of it.
  nlohmann::json commercial = nullptr;
  if (!s.WeatherApiHost.empty() && !s.WeatherApiKey.empty() && !s.WeatherProjectId.empty() &&
      !s.WeatherPrivateKey.empty())
    commercial = {{"apiHost", s.WeatherApiHost},
                  {"apiKey", s.WeatherApiKey},
                  {"projectId", s.WeatherProjectId},
                  {"privateKey", s.WeatherPrivateKey}};
  Succeed(ctx, "success",
          nlohmann::json{{"ipHosts", std::move(hosts)},
                         {"geocodingHost", s.GeocodingHost},
                         {"forecastHost", s.ForecastHost},
                         {"commercial", std::move(commercial)}});
}

void UtilsController::PinyinInitials(http::Context& ctx) const {
  Succeed(ctx, "success", utils::GetPinyinInitials(ctx.Query("text")));
}

void UtilsController::GetLocationInfo(http::Context& ctx) const {
  // An address in the query wins over the client's own, and loopback is the last resort, so the
  // lookup is not called with an empty text.
  std::string ip = ctx.Query("ip");
  if (ip.empty()) ip = ctx.ClientIP();
  if (ip.empty()) ip = "127.0.0.1";
  auto address = ipaddress::GetAddress(ip, ctx.GetHeader("User-Agent"));
  Succeed(ctx, "success",
          nlohmann::json{{"ip", address.Ip},
                         {"pro", address.Pro},
                         {"city", address.City},
                         {"addr", address.Addr},
                         {"browser", address.Browser},
                         {"os", address.Os}});
}

void UtilsController::OpenHelpPdf(http::Context& ctx) const {
  std::error_code error;
  // On Linux this link points to the running executable, so help.pdf is looked for beside the
  // program whatever the working directory is.
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return Fail(ctx, "获取程序路径失败");
  fs::path help = program.parent_path() / "help.pdf";
  if (!fileExists(help)) return Fail(ctx, "帮助文件不存在：help.pdf");
  // The document is opened on the machine this program runs on; the reply carries only the
  // outcome.
  if (auto opened = osutil::OpenDocument(help.string()); !opened)
    return Fail(ctx, "打开帮助文件失败：" + opened.message());
  Succeed(ctx, "success");
}

}  // namespace cv::controller::common
