/*
 * Drives the backup endpoints through CallJson and checks each outcome in up to three places: the
 * JSON reply, the files in the backup folder and the baseset row of the live database. A finished
 * backup is opened as a database of its own, so its rows can be compared with the live ones.
 * Reply, file name, listing and baseset row have to agree on one time. The other tests cover the
 * saved schedule and deletion by name.
 */
#include "app/controller/database/backup_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "app/api_fixture.h"
#include "app/service/database/backup_service.h"
#include "support/backup_stamps.h"

namespace cv::controller::database {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BackupControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  // The scheduled task is stopped before the base tears down, so that it cannot run on into the
  // next test.
  void TearDown() override {
    service::database::NewDatabaseBackupService().StopAutoBackup();  // a save starts the task
    ApiTest::TearDown();
  }
  // The same folder that the tests fill through dir_.Write under "upFiles/backup/".
  static fs::path Backups() { return service::database::BackupDir(); }
  // Reads one value from the live database. A failed query comes back as "error: ..." text, so the
  // comparison fails showing the message instead of dereferencing an empty result.
  static std::string Text(const std::string& sql) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql); });
    return v ? dal::ToText(*v) : "error: " + v.error();
  }
};

TEST_F(BackupControllerTest, ABackupIsTheWholeDatabaseAndBecomesTheLastBackup) {
  // With no backup made yet the time is null, not an empty string, and the list is empty rather
  // than an error.
  EXPECT_EQ(CallJson("GET", "/api/database/backup/getLastBackupDateTime"),
            json::parse(R"({"code":200,"data":{"lastBackDate":null},"msg":"success"})"));
  EXPECT_EQ(CallJson("GET", "/api/database/backup/getBackFiles"),
            json::parse(R"({"code":200,"data":[],"msg":"success"})"));
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('备份前', 2, '0')");

  auto reply = CallJson("POST", "/api/database/backup/startBackup");
  ASSERT_EQ(reply["code"], 200) << reply;
  EXPECT_EQ(reply["msg"], "数据库备份成功");
  const std::string name = reply["data"]["fileName"];
  // The plain form, such as 2025-03-01_080509.sql. No number follows the time, as no earlier file
  // holds the name.
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d\d-\d\d_\d{6}\.sql)"))) << name;

  // Despite its extension the backup is a SQLite file, not a script, so it opens like any
  // database.
  dal::Database copy;
  ASSERT_TRUE(copy.Open((Backups() / name).string()));
  auto kept =
      copy.Run([](dal::Conn& c) { return c.Scalar("SELECT count(*) FROM sys_role WHERE role_name = '备份前'"); });
  EXPECT_EQ(dal::ToText(*kept), "1");
  auto mark = copy.Run([](dal::Conn& c) { return c.Scalar("SELECT last_back_date FROM baseset"); });
  copy.Close();
  // The mark is the start of the copy, written once the copy is in place: the copy holds
  // the time before it. The name carries the same time.
  const std::string last = CallJson("GET", "/api/database/backup/getLastBackupDateTime")["data"]["lastBackDate"];
  EXPECT_TRUE(dal::IsNull(*mark)) << dal::ToText(*mark);
  // For 2025-03-01_080509.sql the pieces are "2025-03-01", "08", "05" and "09", which join to
  // "2025-03-01 08:05:09".
  EXPECT_EQ(name.substr(0, 10) + " " + name.substr(11, 2) + ":" + name.substr(13, 2) + ":" + name.substr(15, 2), last);

  auto files = CallJson("GET", "/api/database/backup/getBackFiles");
  ASSERT_EQ(files["data"].size(), 1u);
  EXPECT_EQ(files["data"][0]["filename"], name);
  EXPECT_EQ(files["data"][0]["time"], last);
  EXPECT_EQ(files["data"][0]["valid"], true);
  EXPECT_EQ(files["data"][0]["id"], "0");
  auto info = CallJson("GET", "/api/database/backup/getBackupPathInfo")["data"];
  EXPECT_EQ(info["backupCount"], 1);
  EXPECT_EQ(info["dbPath"], dal::DBPath());
  EXPECT_EQ(info["backupDir"], Backups().string());
  EXPECT_GT(info["dbSize"].get<int64_t>(), 0);
  // No journal or half-written file may stay beside the finished backup.
  for (auto& e : fs::directory_iterator(Backups())) EXPECT_EQ(e.path().extension(), ".sql") << e.path();
}

// A clear or a restore may run between two backups of one second: the first may then be the
// only place left of the data, and must stay.
TEST_F(BackupControllerTest, ABackupNeverReplacesAFileNotEvenOneOfTheSameSecond) {
  Exec("INSERT INTO contract (htbh, htmc) VALUES ('HT-1', '备份时就有')");
  const std::string first = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
  // Clearing the contracts makes the two backups differ in content: had the second replaced the
  // first, the count of 1 expected below would be gone.
  ASSERT_EQ(CallJson("POST", "/api/database/clear/clearData", R"({"isContract":true})")["code"], 200);
  const std::string second = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
  ASSERT_NE(first, second);
  for (const auto& [name, contracts] : {std::pair{first, "1"}, {second, "0"}}) {
    dal::Database copy;
    ASSERT_TRUE(copy.Open((Backups() / name).string())) << name;
    auto n = copy.Run([](dal::Conn& c) { return c.Scalar("SELECT count(*) FROM contract"); });
    EXPECT_EQ(dal::ToText(*n), contracts) << name;
  }

  // Files under the plain names of this second and the next two: each backup takes a
  // numbered name of its own, as the listing reads it back.
  std::set<std::string> taken;
  // Three stamps leave room for the clock to move on before the backup starts: the plain name is
  // taken in whichever of these seconds that happens.
  for (const std::string& stamp : testing::StampsOfTheNextSeconds(3)) {
    dir_.Write("upFiles/backup/" + stamp + ".sql", "an earlier file");
    taken.insert(stamp + ".sql");
  }
  auto reply = CallJson("POST", "/api/database/backup/startBackup");
  ASSERT_EQ(reply["code"], 200) << reply;
  const std::string numbered = reply["data"]["fileName"];
  // The number follows the time, as in 2025-03-01_080509_1.sql. The pattern leaves open which
  // number it is.
  EXPECT_TRUE(std::regex_match(numbered, std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_\d+\.sql)"))) << numbered;
  for (const auto& name : taken) {
    std::ifstream in(Backups() / name, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "an earlier file") << name;
  }
  const std::string last = CallJson("GET", "/api/database/backup/getLastBackupDateTime")["data"]["lastBackDate"];
  bool listed = false;
  const json files = CallJson("GET", "/api/database/backup/getBackFiles")["data"];
  for (const auto& f : files) {
    // The list also holds the two backups and the planted files, so the new one is looked up by
    // name. Its number must not spoil the time read from the name.
    if (f["filename"] != numbered) continue;
    listed = true;
    EXPECT_EQ(f["time"], last);
  }
  EXPECT_TRUE(listed) << files;
}

TEST_F(BackupControllerTest, AFailedBackupLeavesTheLastTimeAsItWas) {
  // A fixed old time shows up both a wrong update to the present and a wrong reset to null.
  Exec("UPDATE baseset SET last_back_date = '2024-01-02 03:04:05'");
  // A backup folder in which no file can be made.
  fs::create_directories(Backups().parent_path());
  // /proc exists as a folder but takes no new files, even from root. The link can only be made
  // while the backup folder itself does not exist, so no backup may be made earlier in this test.
  fs::create_directory_symlink("/proc", Backups());
  auto reply = CallJson("POST", "/api/database/backup/startBackup");
  EXPECT_EQ(reply["code"], 500);
  // Only the beginning is compared; the cause that follows depends on the system.
  EXPECT_EQ(reply["msg"].get<std::string>().rfind("执行备份失败：", 0), 0u) << reply;
  EXPECT_EQ(Text("SELECT last_back_date FROM baseset"), "2024-01-02 03:04:05");

  // The same failure from the other state: where there was no time, none may appear.
  Exec("UPDATE baseset SET last_back_date = NULL");
  EXPECT_EQ(CallJson("POST", "/api/database/backup/startBackup")["code"], 500);
  EXPECT_EQ(Number("SELECT count(*) FROM baseset WHERE last_back_date IS NULL"), 1);
}

TEST_F(BackupControllerTest, TheScheduleIsSavedAndReadBackInItsOwnKeys) {
  auto saved = CallJson("POST", "/api/database/backup/saveAutoBackupParameters",
                        R"({"isBackupEveryday":true,"value1":"08:05","weekSelect":null})");
  EXPECT_EQ(saved, json::parse(R"({"code":200,"msg":"成功"})"));
  // The absent isBackupEveryWeek reads back as false, the null weekSelect and the absent value2 as
  // empty strings.
  EXPECT_EQ(CallJson("GET", "/api/database/backup/getAutoBackupParameters"),
            json::parse(R"({"code":200,"msg":"success","data":{"IsAutoBackEveryDay":true,
              "IsAutoBackEveryWeek":false,"TimeOfEveryDayBackup":"08:05","TimeOfEveryWeekBackup":"",
              "WeekOfEveryWeekBackup":""}})"));

  // "value1" is the daily time, "weekSelect" the weekday and "value2" the weekly time.
  CallJson("POST", "/api/database/backup/saveAutoBackupParameters",
           R"({"isBackupEveryday":false,"isBackupEveryWeek":true,"value1":"","weekSelect":"1","value2":"22:30"})");
  // In SQL, joining with NULL gives NULL, so this match also proves that the emptied daily time is
  // stored as '' and not as NULL.
  EXPECT_EQ(
      Text("SELECT is_auto_back_every_day || is_auto_back_every_week || '|' || time_of_every_day_backup || '|' ||"
           " time_of_every_week_backup || '|' || week_of_every_week_backup || '|' || partner_left_width FROM baseset"),
      "01||22:30|1|16");  // the other settings keep their values

  // The body breaks off after the comma. It must be refused as a whole, leaving the weekday "1" of
  // the save before.
  auto bad = CallJson("POST", "/api/database/backup/saveAutoBackupParameters", R"({"isBackupEveryday":true,)");
  EXPECT_EQ(bad["code"], 500);
  EXPECT_FALSE(bad["msg"].get<std::string>().empty());
  EXPECT_EQ(Text("SELECT week_of_every_week_backup FROM baseset"), "1");

  // Without a settings row the save makes one of the five values alone.
  Exec("DELETE FROM baseset");
  // A missing row is answered with id 0, not with an error.
  EXPECT_EQ(CallJson("GET", "/api/database/backup/getBaseSet")["data"]["id"], 0);
  CallJson("POST", "/api/database/backup/saveAutoBackupParameters", R"({"isBackupEveryday":true,"value1":"07:00"})");
  // The new row has partner_left_width 0, not the 16 seen above. Without ifnull the null backup
  // time would turn the whole text into NULL.
  EXPECT_EQ(Text("SELECT count(*) || '|' || time_of_every_day_backup || '|' || partner_left_width || '|' ||"
                 " ifnull(last_back_date, 'null') FROM baseset"),
            "1|07:00|0|null");
  auto base = CallJson("GET", "/api/database/backup/getBaseSet");
  EXPECT_EQ(base["code"], 200);
  EXPECT_EQ(base["data"]["timeOfEveryDayBackup"], "07:00");
  EXPECT_EQ(base["data"]["lastBackDate"], nullptr);
}

TEST_F(BackupControllerTest, DeletingBackups) {
  // An empty list and an absent key both count as nothing selected; a body that is not JSON, or a
  // string in place of the list, is a parameter error.
  const json none = json::parse(R"({"code":500,"msg":"请选择要删除的备份文件"})");
  EXPECT_EQ(CallJson("POST", "/api/database/backup/deleteBackupFiles", R"({"filenames":[]})"), none);
  EXPECT_EQ(CallJson("POST", "/api/database/backup/deleteBackupFiles", R"({})"), none);
  EXPECT_EQ(CallJson("POST", "/api/database/backup/deleteBackupFiles", "filenames=a.sql"),
            json::parse(R"({"code":500,"msg":"参数错误"})"));
  EXPECT_EQ(CallJson("POST", "/api/database/backup/deleteBackupFiles", R"({"filenames":"a.sql"})")["msg"], "参数错误");

  dir_.Write("upFiles/backup/a.sql", "a");
  dir_.Write("upFiles/keep.sql", "k");
  // One of three names counts. "../keep.sql" would lead to a file that does exist outside the
  // folder, and "missing.sql" to none; both are passed over without failing the request.
  EXPECT_EQ(CallJson("POST", "/api/database/backup/deleteBackupFiles",
                     R"({"filenames":["a.sql","../keep.sql","missing.sql"]})"),
            json::parse(R"({"code":200,"data":{"deleted":1},"msg":"成功删除 1 个备份文件"})"));
  EXPECT_FALSE(fs::exists(Backups() / "a.sql"));
  EXPECT_TRUE(fs::exists(dir_.path() / "upFiles" / "keep.sql"));
}

}  // namespace
}  // namespace cv::controller::database
