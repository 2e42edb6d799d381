#include "app/application.h"

#include "app/middleware/cors.h"
#include "app/router/fallback.h"
#include "app/router/router.h"
#include "app/router/static_routes.h"
#include "app/service/database/backup_service.h"
#include "app/service/database/shipped_indexes.h"
#include "app/service/field_labels.h"
#include "app/service/files/temp_upload_cleaner.h"
#include "app/service/system/logininfor_writes.h"
#include "config/config.h"
#include "framework/dal/column_lengths.h"
#include "framework/dal/database.h"
#include "framework/http/engine.h"
#include "framework/http/loopback_server.h"

namespace cv::app {

Application::Application() = default;
Application::~Application() { Stop(); }

void BuildEngine(cv::http::Engine& engine, int loopbackPort) {
  const auto& cfg = config::AppConfig();
  dal::SetFieldLabeler(&service::FieldLabel);
  engine.Use(cv::middleware::Cors(loopbackPort));
  auto prefixes = router::RegisterStaticDirs(engine, cfg.Cvsoft.UpFilesPath, cfg.Cvsoft.TempPicPath);
  router::Register(engine, loopbackPort);
  router::InstallFallback(engine, prefixes.upFiles, prefixes.tempPic);
}

Status Application::Start(bool headless, int port, void (*onStatus)(const char*)) {
  auto status = [&](const char* text) {
    if (onStatus) onStatus(text);
  };
  status("正在连接数据库…");
  if (auto s = dal::InitDal(config::AppConfig().Sqlite.Path); !s) return s;
  // A file of an earlier build gets the indexes added since; a restored one has them all.
  service::database::AddMissingShippedIndexes(dal::AppDB());

  status("正在加载业务模块…");
  engine_ = std::make_unique<cv::http::Engine>();
  BuildEngine(*engine_, port);

  status("正在启动界面…");
  service::database::RemoveUnfinishedCopies();
  service::database::NewDatabaseBackupService().InitAutoBackup();
  const auto& cvsoft = config::AppConfig().Cvsoft;
  tempUploadCleaner_ = std::make_unique<service::files::TempUploadCleaner>(cvsoft.TempPicPath, cvsoft.UpFilesPath);
  loopback_ = std::make_unique<cv::http::LoopbackServer>(*engine_, cv::http::LoopbackOptions{port, headless});
  if (auto s = loopback_->Start(); !s) {
    return Status::Error("无法在 127.0.0.1:" + std::to_string(port) + " 上启动本地服务（端口可能已被其它程序占用）：" +
                         s.message());
  }
  return Status::Ok();
}

void Application::Stop() {
  // The listener goes first, so requests stop arriving before the database is closed. The pointer
  // is null when Start returned before creating it or Stop has already run.
  if (loopback_) loopback_->Stop();
  loopback_.reset();
  tempUploadCleaner_.reset();
  // A scheduled backup that is running finishes first; none starts on a closed database.
  service::database::NewDatabaseBackupService().StopAutoBackup();
  // Login-log rows still queued would otherwise be written to a closed database.
  service::system::DrainLoginLogWrites();
  dal::CloseDatabase();
}

}  // namespace cv::app
