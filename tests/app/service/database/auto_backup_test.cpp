/*
 * Tests when an automatic backup is due and what a check leaves behind. shouldBackup is tried
 * alone with schedules and clock times; checkAndBackup then runs at given times against the
 * schedule stored in baseset, and the tests count the entries of the backup folder and look at
 * last_back_date. The last test starts, restarts and stops the background task itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/api_fixture.h"
#include "app/service/database/backup_service.h"

namespace cv::service::database {
namespace {

namespace fs = std::filesystem;
using datetime::Datetime;
using model::system::BaseSet;

// The parse result is dereferenced unchecked, so the text must be a valid date and time.
Datetime At(const char* text) { return *Datetime::parse(text); }

TEST(ShouldBackupTest, TheMinuteAndTheWeekdayMustMatchExactly) {
  BaseSet daily;
  daily.IsAutoBackEveryDay = true;
  daily.TimeOfEveryDayBackup = "08:05";
  BaseSet weekly;
  weekly.IsAutoBackEveryWeek = true;
  // Weekdays count from Sunday as "1" to Saturday as "7": 2024-03-03, a Sunday, matches this
  // schedule and 2024-03-02 matches the "7" below.
  weekly.WeekOfEveryWeekBackup = "1";
  weekly.TimeOfEveryWeekBackup = "22:30";
  BaseSet saturday = weekly;
  saturday.WeekOfEveryWeekBackup = "7";
  BaseSet loose = daily;
  // Without its leading zero the time does not match 08:05, so a stored time needs two digits for
  // the hour.
  loose.TimeOfEveryDayBackup = "8:05";
  BaseSet off = daily;
  off.IsAutoBackEveryDay = false;

  const struct {
    const BaseSet& schedule;
    const char* now;
    bool due;
  } cases[] = {
      {daily, "2024-03-04 08:05:00", true},     {daily, "2024-03-04 08:05:59", true},
      {daily, "2024-03-04 08:04:59", false},    {daily, "2024-03-04 08:06:00", false},
      {loose, "2024-03-04 08:05:10", false},    {off, "2024-03-04 08:05:10", false},
      {weekly, "2024-03-03 22:30:10", true},    {weekly, "2024-03-04 22:30:10", false},  // Sunday, Monday
      {weekly, "2024-03-03 22:31:00", false},   {saturday, "2024-03-02 22:30:00", true},
      {saturday, "2024-03-03 22:30:00", false}, {weekly, "1970-01-04 22:30:00", true},
  };
  for (const auto& c : cases) EXPECT_EQ(shouldBackup(c.schedule, At(c.now)), c.due) << c.now;
}

class CheckAndBackupTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    // Both switches on at one time: still one backup.
    Exec(
        "UPDATE baseset SET is_auto_back_every_day = 1, time_of_every_day_backup = '08:05',"
        " is_auto_back_every_week = 1, week_of_every_week_backup = '2', time_of_every_week_backup = '08:05',"
        " last_back_date = NULL");
  }
  void TearDown() override {
    // Maintenance mode outlives the fixture, so it is cleared here in case a test stopped while it
    // was on.
    dal::SetMaintenance(false);
    ApiTest::TearDown();
  }
  static size_t Backups() {
    std::error_code ec;
    size_t n = 0;
    // The error code keeps a missing folder from throwing; it simply counts as zero.
    for (fs::directory_iterator it(BackupDir(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) ++n;
    return n;
  }
  DatabaseBackupService service_ = NewDatabaseBackupService();
};

TEST_F(CheckAndBackupTest, ADueMinuteBacksUpOnceAndAnyBackupOfTheLastMinuteStandsForIt) {
  service_.checkAndBackup(At("2024-03-04 08:04:59"));
  EXPECT_EQ(Backups(), 0u);
  service_.checkAndBackup(At("2024-03-04 08:05:00"));  // a Monday: daily and weekly both due
  EXPECT_EQ(Backups(), 1u);
  EXPECT_EQ(Number("SELECT count(*) FROM baseset WHERE last_back_date IS NOT NULL"), 1);

  // A manual backup at 08:04:30 and the check at 08:05:10: skipped. A mark 60 s back is not.
  const struct {
    const char* last;
    const char* now;
    size_t made;
  } cases[] = {
      {"2024-03-04 08:04:30", "2024-03-04 08:05:10", 0},
      {"2024-03-04 08:06:00", "2024-03-04 08:05:10", 0},  // a mark in the future blocks too
      {"2024-03-04 08:04:10", "2024-03-04 08:05:10", 1},
  };
  for (const auto& c : cases) {
    // Setting the mark and emptying the folder makes the cases independent; otherwise the backup
    // of one would block or be counted in the next.
    Exec("UPDATE baseset SET last_back_date = ?", {std::string(c.last)});
    fs::remove_all(BackupDir());
    fs::create_directories(BackupDir());
    service_.checkAndBackup(At(c.now));
    EXPECT_EQ(Backups(), c.made) << c.last;
  }
}

TEST_F(CheckAndBackupTest, NothingHappensDuringARestoreOrWithoutADatabase) {
  dal::SetMaintenance(true);
  service_.checkAndBackup(At("2024-03-04 08:05:00"));
  dal::SetMaintenance(false);
  dal::AppDB().Close();
  service_.checkAndBackup(At("2024-03-04 08:05:00"));
  // The query below needs the database again, so a failed reopening ends the test here.
  ASSERT_TRUE(dal::AppDB().Reopen());
  EXPECT_EQ(Backups(), 0u);
  // A skipped check must leave the mark unset, since a fresh mark would hold back the next backup
  // that is due.
  EXPECT_EQ(Number("SELECT count(*) FROM baseset WHERE last_back_date IS NULL"), 1);
}

TEST_F(CheckAndBackupTest, TheTaskStartsAgainAndStops) {
  service_.InitAutoBackup();
  service_.InitAutoBackup();  // the first task ends
  service_.StopAutoBackup();
  service_.StopAutoBackup();  // stopped twice is fine
  EXPECT_EQ(Backups(), 0u);
}

}  // namespace
}  // namespace cv::service::database
