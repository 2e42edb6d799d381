/*
 * Checks ReadSettingsFile and how InitConfigAt uses it. A new SettingsSection holds the built-in
 * values, and a file replaces just those whose keys it contains. A failed read leaves the section
 * as it was.
 */
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "support/temp_dir.h"

namespace cv::config {
namespace {

// Clears the built-in values, so that a key the file lacks shows up as an empty field instead of
// being hidden by its default. A text setting added later has to be cleared here too.
SettingsSection Blank() {
  SettingsSection s;
  s.Ip9Host = s.TencentHost = s.IpinfoHost = s.IpapiHost = "";
  s.TencentKey = s.TencentReferer = s.InitialUserPassword = "";
  s.WeatherIpHosts = s.GeocodingHost = s.ForecastHost = s.WeatherApiKey = s.WeatherProjectId = "";
  return s;
}

TEST(SettingsFileTest, ShippedFileHoldsTheBuiltInValues) {
  SettingsSection read = Blank();
  ASSERT_TRUE(ReadSettingsFile(CV_SOURCE_DIR "/db/cvcontract.settings.json", read));
  EXPECT_EQ(read, SettingsSection{});
  // The build lays the same file beside the shipped database.
  SettingsSection built = Blank();
  ASSERT_TRUE(ReadSettingsFile(CV_BUILD_DIR "/cvcontract.settings.json", built));
  EXPECT_EQ(built, SettingsSection{});
}

TEST(SettingsFileTest, KeysPresentReplaceAndAbsentKeysKeepTheirValue) {
  testing::TempDir dir;
  // A key that is present with an empty string still replaces the value, and an unknown key is
  // ignored whatever its type.
  auto path = dir.Write("s.json", R"({"tencentKey": "", "ip9Host": "http://127.0.0.1:9", "other": 5})");
  SettingsSection s;
  ASSERT_TRUE(ReadSettingsFile(path, s));
  EXPECT_EQ(s.TencentKey, "");
  EXPECT_EQ(s.Ip9Host, "http://127.0.0.1:9");
  EXPECT_EQ(s.TencentReferer, SettingsSection{}.TencentReferer);
  EXPECT_EQ(s.InitialUserPassword, "580917");
}

TEST(SettingsFileTest, AnUnreadableFileChangesNothingAndItsErrorQuotesNoContent) {
  testing::TempDir dir;
  const std::string secret = "SECRET-KEY-12345";
  // In the "broken" case the secret also stands unquoted, right where parsing fails and an error
  // text could repeat it. In the "number" case a good key precedes the one of the wrong type, so
  // storing values while reading would leave a changed section.
  struct Case {
    const char* name;
    std::string content;  // empty: no file at all
  } cases[] = {
      {"missing", ""},
      {"broken", R"({"tencentKey": ")" + secret + R"(", "tencentReferer": )" + secret + "}"},
      {"array", "[\"" + secret + "\"]"},
      {"number", R"({"tencentKey": ")" + secret + R"(", "ip9Host": 12})"},
  };
  for (const auto& c : cases) {
    std::string path =
        c.content.empty() ? dir / "none.json" : dir.Write(std::string(c.name) + ".json", c.content).string();
    SettingsSection s;
    auto status = ReadSettingsFile(path, s);
    ASSERT_FALSE(status.ok()) << c.name;
    EXPECT_EQ(status.message().find(secret), std::string::npos) << c.name << ": " << status.message();
    EXPECT_EQ(s, SettingsSection{}) << c.name;
  }
}

TEST(SettingsFileTest, InitConfigReadsTheFileBesideTheDatabase) {
  testing::TempDir dir;
  InitConfigAt(dir.path().string());
  EXPECT_EQ(AppConfig().Settings, SettingsSection{});  // no file: the built-in values

  dir.Write(std::string(kSettingsFileName), R"({"tencentKey": "K", "initialUserPassword": "p1"})");
  // The settings are read during initialisation, so the new file counts only after another call.
  InitConfigAt(dir.path().string());
  EXPECT_EQ(AppConfig().Settings.TencentKey, "K");
  EXPECT_EQ(AppConfig().Settings.InitialUserPassword, "p1");
  EXPECT_EQ(AppConfig().Settings.IpapiHost, "http://ip-api.com");

  // This folder has no settings file, so the values read before must give way to the built-in
  // ones.
  InitConfigAt(dir.path().string() + "/elsewhere");
  EXPECT_EQ(AppConfig().Settings, SettingsSection{});
}

}  // namespace
}  // namespace cv::config
