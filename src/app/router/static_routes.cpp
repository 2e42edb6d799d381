#include "app/router/static_routes.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "common/utils/safe_path.h"
#include "framework/assets/assets.h"
#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "framework/http/text.h"

namespace cv::router {

namespace fs = std::filesystem;

std::string StaticPrefix(std::string_view folderPath) {
  std::string path(folderPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  while (path.ends_with('/')) path.pop_back();
  std::string last = path.substr(path.find_last_of('/') + 1);
  if (last.empty() || last == "." || last == "..")
    throw std::invalid_argument("no folder name to serve in \"" + std::string(folderPath) + "\"");
  return "/" + last;
}

// Types of the files users upload; the web pages' own types cover the rest.
static std::string ContentTypeFor(const fs::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {".xls", "application/vnd.ms-excel"},
      {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {".doc", "application/msword"},
      {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
      {".ppt", "application/vnd.ms-powerpoint"},
      {".txt", "text/plain; charset=utf-8"},
      {".csv", "text/csv; charset=utf-8"},
      {".zip", "application/zip"},
      {".bmp", "image/bmp"},
      {".mp4", "video/mp4"},
  }};
  std::string extension = cv::http::AsciiLower(file.extension().string());
  for (auto& [known, type] : kTypes)
    if (extension == known) return std::string(type);
  return std::string(cv::assets::ContentType(extension));
}

// Backups are whole databases: they leave only through the logged-in download route.
static bool InBackupFolder(const fs::path& folder, const fs::path& file) {
  auto backup = cv::utils::SafeJoin(folder, "backup");
  return backup && cv::utils::IsInside(*backup, file);
}

// Scripts only: pictures, videos and PDF attachments still show when opened on their own.
static constexpr std::string_view kUploadedFilePolicy = "script-src 'none'; form-action 'none'; base-uri 'none'";

static cv::http::HandlerFunc ServeFolder(fs::path folder, bool hideBackup) {
  return [folder = std::move(folder), hideBackup](cv::http::Context& ctx) {
    auto file = cv::utils::SafeJoin(folder, ctx.Param("filepath"));
    if (!file || (hideBackup && InBackupFolder(folder, *file))) {
      ctx.NotFound();
      return;
    }
    // Uploaded files come from users and are served from the pages' own origin: an SVG or
    // HTML file must not run script there, nor be sniffed into something that does.
    ctx.Header("X-Content-Type-Options", "nosniff");
    ctx.Header("Content-Security-Policy", std::string(kUploadedFilePolicy));
    ctx.File(file->string(), ContentTypeFor(*file), "", false);
  };
}

StaticPrefixes RegisterStaticDirs(cv::http::Engine& engine, const std::string& upFilesPath,
                                  const std::string& tempPicPath) {
  StaticPrefixes prefixes{StaticPrefix(upFilesPath), StaticPrefix(tempPicPath)};
  auto upFiles = ServeFolder(fs::absolute(upFilesPath), true);
  auto tempPic = ServeFolder(fs::absolute(tempPicPath), false);
  for (const std::string api : {"", "/api"}) {
    for (auto& [prefix, serve] : {std::pair{prefixes.upFiles, upFiles}, std::pair{prefixes.tempPic, tempPic}}) {
      engine.GET(api + prefix + "/*filepath", serve);
      engine.HEAD(api + prefix + "/*filepath", serve);
    }
  }
  return prefixes;
}

}  // namespace cv::router
