// What failed login attempts cost the database file: N attempts, each with a user name of
// 900,000 characters (a body just under the 1 MiB cap, and no login needed), over the
// assembled engine and a fresh copy of the shipped database. Prints the growth of the file
// once every row is written and the database closed (the write-ahead log folded in), the
// size the log reached on the way, and the time taken.
//
//   login_log_bench [attempts]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/application.h"
#include "app/service/system/logininfor_writes.h"
#include "config/config.h"
#include "framework/dal/database.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"

namespace {

namespace fs = std::filesystem;

double MiB(uintmax_t bytes) { return double(bytes) / (1 << 20); }

}  // namespace

int main(int argc, char** argv) {
  int attempts = argc > 1 ? std::atoi(argv[1]) : 1000;
  char pattern[] = "/tmp/cv_login_log_bench_XXXXXX";
  fs::path dir = mkdtemp(pattern);
  fs::path db = dir / "cvcontract.db";
  fs::copy_file(CV_SEED_DB, db);
  cv::config::InitConfigAt(dir.string());
  if (!cv::dal::AppDB().Open(db.string())) return 1;
  cv::http::Engine engine;
  cv::app::BuildEngine(engine);

  std::string body = nlohmann::json{{"username", std::string(900000, 'u')}, {"password", "x"}}.dump();
  uintmax_t before = fs::file_size(db);
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < attempts; ++i) {
    cv::http::Request request;
    request.method = "POST";
    request.target = "/api/login";
    request.body = body;
    request.remoteAddr = "127.0.0.1";
    request.headers = {{"Content-Type", "application/json"}};
    engine.Handle(std::move(request));
  }
  cv::service::system::DrainLoginLogWrites();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  auto rows = cv::dal::AppDB().Run([](cv::dal::Conn& c) { return c.Scalar("SELECT count(*) FROM sys_logininfor"); });
  fs::path wal = db.string() + "-wal";
  uintmax_t walBytes = fs::exists(wal) ? fs::file_size(wal) : 0;
  cv::dal::AppDB().Close();
  std::printf("%d attempts, body %zu bytes: %s rows in %.2f s; the file grew by %.2f MiB, its log reached %.2f MiB\n",
              attempts, body.size(), rows ? cv::dal::ToText(*rows).c_str() : rows.error().c_str(), seconds,
              MiB(fs::file_size(db) - before), MiB(walBytes));
  fs::remove_all(dir);
  return 0;
}
