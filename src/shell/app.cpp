/*
 * Turns the page's calls and the window's life-cycle hooks into actions on the ShellContext, the
 * splash and the backup service. Startup stores the context, and context() turns its absence into
 * an error for the backup methods. Those run on a worker thread while the flag methods run on the
 * main thread, hence the atomic members. SetInMainPage and QuitApp set the flags from which
 * BeforeClose chooses between closing at once and asking the page.
 */
#include "shell/app.h"

#include <glib.h>

#include "app/service/database/backup_service.h"
#include "framework/osutil/osutil.h"
#include "framework/splash/splash.h"

namespace cv::shell {

namespace db = cv::service::database;

void App::Startup(ShellContext* ctx) { ctx_ = ctx; }

void App::DomReady(ShellContext* ctx) {
  ctx_ = ctx;
  g_timeout_add_seconds(
      10,
      [](gpointer) -> gboolean {
        cv::splash::Close();
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

bool App::BeforeClose() {
  if (quitting_ || !inMainPage_) return false;
  if (ShellContext* ctx = ctx_) ctx->EmitEvent(kCloseRequestedEvent);
  return true;
}

void App::SetInMainPage(bool inMainPage) { inMainPage_ = inMainPage; }

void App::QuitApp() {
  // Set before Quit, because that close passes through BeforeClose, which would otherwise keep the
  // window and ask the page again.
  quitting_ = true;
  if (ShellContext* ctx = ctx_) ctx->Quit();
}

void App::HideSplash() { cv::splash::Close(); }

std::string App::Greet(const std::string& name) const { return "Hello " + name + ", It's show time!"; }

cv::Result<ShellContext*> App::context() const {
  ShellContext* ctx = ctx_;
  if (!ctx) return cv::Status::Error("程序尚未就绪，请稍后再试");
  return ctx;
}

cv::Status App::OpenBackupFolder() {
  if (auto ctx = context(); !ctx) return ctx.status();
  return cv::osutil::OpenFolder(db::BackupDir());
}

cv::Result<std::string> App::SaveBackupFileAs(const std::string& name) {
  auto ctx = context();
  if (!ctx) return ctx.status();
  const std::string path =
      (*ctx)->SaveFileDialog({"备份文件另存为", name, {{"SQLite 数据库备份文件 (*.sql)", "*.sql"}}});
  // Cancelling counts as success with an empty path, and nothing is copied.
  if (path.empty()) return std::string();
  if (auto status = db::NewDatabaseBackupService().ExportBackupFile(name, path); !status) return status;
  return path;
}

cv::Result<std::string> App::SelectBackupFileToImport() {
  auto ctx = context();
  if (!ctx) return ctx.status();
  const std::string path = (*ctx)->OpenFileDialog(
      {"选择要导入的数据库备份文件", "", {{"数据库备份文件 (*.sql;*.db;*.sqlite)", "*.sql;*.db;*.sqlite;*.sqlite3"}}});
  if (path.empty()) return std::string();
  return db::NewDatabaseBackupService().ImportBackupFile(path);
}

}  // namespace cv::shell
