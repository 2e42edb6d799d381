// The program killed outright (SIGKILL) while it backs up or restores, several times over
// the same database: afterwards the file passes integrity_check, every backup under a
// backup's name is whole, and every write that was answered with success is still there
// (in the live file, or, when the restore had already swapped it, in the safety backup).
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "app/service/database/backup_service.h"
#include "framework/dal/database.h"
#include "support/free_port.h"
#include "support/temp_dir.h"

namespace cv::service::database {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The headless program on a database of the test's folder, logged in as the administrator.
class Program {
 public:
  explicit Program(const fs::path& dir) : port_(testing::FreePort()) {
    const fs::path exe = dir / "cvcontract";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::chdir(dir.c_str());
      ::setenv("TZ", "Asia/Shanghai", 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      std::string port = std::to_string(port_);
      ::execl(exe.c_str(), exe.c_str(), "--headless", "--port", port.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 300 && token_.empty(); ++i) {
      auto reply = Post("/api/login", R"({"username":"admin","password":"admin123","code":"","uuid":""})");
      if (reply.is_object() && reply.value("code", 0) == 200) token_ = reply["token"];
      if (token_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~Program() { Kill(); }

  bool ready() const { return !token_.empty(); }

  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  json Send(const std::string& method, const std::string& path, const std::string& body = "") const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30);
    httplib::Headers headers;
    if (!token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
    auto reply = method == "PUT" ? client.Put(path, headers, body, "application/json")
                                 : client.Post(path, headers, body, "application/json");
    if (!reply) return nullptr;
    return json::parse(reply->body, nullptr, false);
  }
  json Post(const std::string& path, const std::string& body = "") const { return Send("POST", path, body); }

  // Creates a role of that name; whether the program answered success.
  bool AddRole(const std::string& name) const {
    auto reply =
        Post("/api/system/role", json({{"roleName", name}, {"roleKey", "k"}, {"roleSort", 1}, {"status", "0"}}).dump());
    return reply.is_object() && reply.value("code", 0) == 200;
  }

 private:
  int port_;
  pid_t pid_ = 0;
  std::string token_;
};

// Role names answered with success by a writer running beside the operation under test.
class Writer {
 public:
  Writer(const Program& program, const std::string& prefix)
      : thread_([this, &program, prefix] {
          for (int i = 0; !stop_; ++i) {
            std::string name = prefix + std::to_string(i);
            if (program.AddRole(name)) {
              std::lock_guard lock(mu_);
              acked_.insert(name);
            }
          }
        }) {}
  std::set<std::string> Stop() {
    stop_ = true;
    thread_.join();
    return acked_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::set<std::string> acked_;
  std::thread thread_;
};

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path exe = dir_.path() / "cvcontract";
    std::error_code ec;
    fs::create_hard_link(std::string(CV_BUILD_DIR) + "/app/cvcontract", exe, ec);
    if (ec) fs::copy_file(std::string(CV_BUILD_DIR) + "/app/cvcontract", exe);
    db_ = dir_.CopySeedDb();
    // Tens of megabytes, so that a copy takes long enough to be killed in the middle.
    dal::Database db;
    ASSERT_TRUE(db.Open(db_));
    ASSERT_TRUE(db.Run([](dal::Conn& c) {
      return c.Exec(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)"
          " INSERT INTO sys_logininfor (user_name, msg) SELECT 'bulk', printf('%0200d', i) FROM n");
    }));
  }

  // integrity_check of a database file, and the role names it holds.
  static std::pair<std::string, std::set<std::string>> Inspect(const std::string& path) {
    dal::Database db;
    if (auto s = db.Open(path); !s) return {s.message(), {}};
    auto check = db.Run([](dal::Conn& c) { return c.Scalar("PRAGMA integrity_check"); });
    std::set<std::string> roles;
    db.Run([&](dal::Conn& c) {
      return c.Each("SELECT role_name FROM sys_role", {}, [&](const dal::Row& r) {
        roles.insert(dal::ToText(r.values[0]));
        return Status::Ok();
      });
    });
    return {check ? dal::ToText(*check) : check.error(), roles};
  }

  // The last backup time of a database file as stored, "NULL" when unset.
  static std::string LastBackup(const std::string& path) {
    dal::Database db;
    if (auto s = db.Open(path); !s) return s.message();
    auto last = db.Run([](dal::Conn& c) { return c.Scalar("SELECT ifnull(last_back_date, 'NULL') FROM baseset"); });
    return last ? dal::ToText(*last) : last.error();
  }

  // Every file under a backup's name is a whole database; returns the safety backups.
  std::vector<std::string> CheckBackups() const {
    std::vector<std::string> safety;
    std::error_code ec;
    for (fs::directory_iterator it(dir_.path() / "upFiles" / "backup", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".sql") continue;
      auto copy = dir_.path() / "check.db";
      fs::copy_file(it->path(), copy, fs::copy_options::overwrite_existing);
      EXPECT_EQ(Inspect(copy.string()).first, "ok") << it->path();
      fs::remove(copy);
      if (it->path().filename().string().rfind(kPreRestorePrefix, 0) == 0) safety.push_back(it->path().string());
    }
    std::sort(safety.begin(), safety.end());
    return safety;
  }

  testing::TempDir dir_;
  std::string db_;
};

// Kills land across the whole operation: at these fractions of the time one took uncut.
const double kKillAt[] = {0.05, 0.25, 0.45, 0.65, 0.85, 0.95, 1.1, 2.5};

// How long one request takes on this machine now.
template <class F>
std::chrono::milliseconds Timed(F&& request) {
  auto start = std::chrono::steady_clock::now();
  request();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

std::chrono::milliseconds Fraction(std::chrono::milliseconds whole, double at) {
  return std::chrono::milliseconds(int64_t(double(whole.count()) * at));
}

TEST_F(CrashTest, KilledDuringABackupTheDatabaseAndTheBackupsStayWhole) {
  std::chrono::milliseconds whole;
  {
    Program program(dir_.path());
    ASSERT_TRUE(program.ready());
    whole = Timed([&] { ASSERT_EQ(program.Post("/api/database/backup/startBackup")["code"], 200); });
  }
  std::set<std::string> acked;
  for (size_t round = 0; round < std::size(kKillAt); ++round) {
    const std::string lastBefore = LastBackup(db_);
    Program program(dir_.path());
    ASSERT_TRUE(program.ready()) << round;
    Writer writer(program, "b" + std::to_string(round) + "-");
    std::thread backup([&] { program.Post("/api/database/backup/startBackup"); });
    std::this_thread::sleep_for(Fraction(whole, kKillAt[round]));
    program.Kill();
    backup.join();
    auto written = writer.Stop();
    acked.insert(written.begin(), written.end());

    auto [check, roles] = Inspect(db_);
    ASSERT_EQ(check, "ok") << round;
    for (const auto& name : acked) EXPECT_EQ(roles.count(name), 1u) << round << " lost " << name;
    CheckBackups();
    // The last backup time stays as it was unless it names a backup that was finished.
    const std::string last = LastBackup(db_);
    if (last != lastBefore) {
      ASSERT_EQ(last.size(), 19u) << round << " " << last;
      const std::string name =
          last.substr(0, 10) + "_" + last.substr(11, 2) + last.substr(14, 2) + last.substr(17, 2) + ".sql";
      EXPECT_TRUE(fs::exists(dir_.path() / "upFiles" / "backup" / name))
          << round << " names a backup that is not there: " << last;
    }
  }
  EXPECT_FALSE(acked.empty());
  // The next start clears what the cut-off copies left behind.
  Program program(dir_.path());
  ASSERT_TRUE(program.ready());
  for (auto& e : fs::directory_iterator(dir_.path() / "upFiles" / "backup"))
    EXPECT_EQ(e.path().extension(), ".sql") << e.path();
}

TEST_F(CrashTest, KilledDuringARestoreTheAnsweredWritesAreLiveOrInTheSafetyBackup) {
  std::chrono::milliseconds whole;
  {
    Program program(dir_.path());
    ASSERT_TRUE(program.ready());
    auto made = program.Post("/api/database/backup/startBackup");
    whole = Timed([&] {
      auto restored = program.Send("PUT", "/api/database/restore/databaseRestore",
                                   json({{"filename", made["data"]["fileName"]}}).dump());
      ASSERT_EQ(restored["code"], 200) << restored;
    });
  }
  int swaps = 0;
  for (size_t round = 0; round < std::size(kKillAt); ++round) {
    Program program(dir_.path());
    ASSERT_TRUE(program.ready()) << round;
    auto made = program.Post("/api/database/backup/startBackup");
    ASSERT_EQ(made["code"], 200) << made;
    // Written after the backup: a finished restore takes them out of the live file.
    std::set<std::string> before;
    for (int i = 0; i < 5; ++i) {
      std::string name = "r" + std::to_string(round) + "-before-" + std::to_string(i);
      ASSERT_TRUE(program.AddRole(name));
      before.insert(name);
    }
    Writer writer(program, "r" + std::to_string(round) + "-beside-");
    std::thread restore([&] {
      program.Send("PUT", "/api/database/restore/databaseRestore",
                   json({{"filename", made["data"]["fileName"]}}).dump());
    });
    std::this_thread::sleep_for(Fraction(whole, kKillAt[round]));
    program.Kill();
    restore.join();
    auto beside = writer.Stop();

    auto [check, live] = Inspect(db_);
    ASSERT_EQ(check, "ok") << round;
    auto safety = CheckBackups();
    std::set<std::string> kept = live;
    bool swapped = live.count(*before.begin()) == 0;
    swaps += swapped;
    if (swapped) {
      ASSERT_FALSE(safety.empty()) << round;
      auto [safetyCheck, saved] = Inspect(safety.back());
      EXPECT_EQ(safetyCheck, "ok");
      kept.insert(saved.begin(), saved.end());
    }
    for (const auto& name : before) EXPECT_EQ(kept.count(name), 1u) << round << " lost " << name;
    for (const auto& name : beside) EXPECT_EQ(kept.count(name), 1u) << round << " lost " << name;
    // Once the copy is renamed over the live file, the restore's data are all there.
    if (swapped) {
      for (const auto& name : before) EXPECT_EQ(live.count(name), 0u) << round << " " << name;
    }
  }
  EXPECT_GT(swaps, 0);                        // some kills came after the swap
  EXPECT_LT(swaps, int(std::size(kKillAt)));  // and some before
}

}  // namespace
}  // namespace cv::service::database
