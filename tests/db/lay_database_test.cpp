// The shipped database is laid beside the program once, its first rows dated then in the
// user's zone (the build machine's clock is in no row).
#include <gtest/gtest.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

std::string Query(const std::string& db, const std::string& sql) {
  return cv::testing::OutputOf("sqlite3 '" + db + "' \"" + sql + "\"");
}

// Now in the zone of TZ, as the database writes it.
std::string LocalNow(const char* zone) {
  std::string out = cv::testing::OutputOf(std::string("TZ=") + zone + " date '+%Y-%m-%d %H:%M'");
  return out.substr(0, out.size() - 1);
}

TEST(LayDatabaseTest, TheFirstRowsAreDatedWhenLaidInTheLayersZone) {
  EXPECT_EQ(Query(CV_SEED_DB, "SELECT count(*) FROM sys_user WHERE create_time IS NOT NULL"), "0\n");
  cv::testing::TempDir dir;
  std::string lay =
      std::string(CV_SOURCE_DIR "/scripts/lay_database.sh '") + CV_SEED_DB + "' '" + dir.path().string() + "'";
  std::string before = LocalNow("Asia/Shanghai");
  cv::testing::OutputOf("TZ=Asia/Shanghai " + lay);
  std::string after = LocalNow("Asia/Shanghai");
  std::string db = dir / "cvcontract.db";

  std::string stamps =
      Query(db,
            "SELECT DISTINCT substr(create_time, 1, 16) || '|' || substr(update_time, 1, 16) FROM "
            "(SELECT create_time, update_time FROM sys_user UNION ALL SELECT create_time, update_time FROM sys_role "
            "UNION ALL SELECT create_time, update_time FROM sys_menu)");
  EXPECT_TRUE(stamps == before + "|" + before + "\n" || stamps == after + "|" + after + "\n")
      << stamps << " " << before;
  EXPECT_FALSE(std::filesystem::exists(dir / "cvcontract.db.laying"));

  // Laid once: the user's database stays as it is.
  cv::testing::OutputOf("sqlite3 '" + db + "' \"UPDATE sys_user SET nick_name = '我的' WHERE user_id = 1\"");
  cv::testing::OutputOf("TZ=UTC " + lay);
  EXPECT_EQ(Query(db, "SELECT nick_name FROM sys_user WHERE user_id = 1"), "我的\n");
}

}  // namespace
