/*
 * Tests the system settings, which live in a single baseset row, and the background picture whose
 * address that row stores. The tests change the row directly with SQL to reach states that the
 * endpoints do not produce, then read the effect through the API, the database or the disk.
 * Uploading and saving are separate steps: an upload puts a file on disk, and the address reaches
 * the row through a later save. Clearing empties the address and removes the file if it lies in
 * the background folder.
 */
#include "app/controller/system/setting_controller.h"

#include <filesystem>
#include <fstream>

#include "app/api_fixture.h"
#include "config/config.h"
#include "framework/http/test_requests.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class SettingControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  static fs::path Uploads() { return config::AppConfig().Cvsoft.UpFilesPath; }
  // Creates missing parent folders first, because ofstream does not create them and would fail
  // without an error.
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "png";
  }
  // Builds a multipart body with one part by hand. The boundary XyZ has to match the one in the
  // kMultipartType header, and the empty line separates the part's headers from its content.
  http::Response Upload(const std::string& name, const std::string& type, const std::string& content) {
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + name +
                       "\"\r\nContent-Type: " + type + "\r\n\r\n" + content + "\r\n--XyZ--\r\n";
    return Call("POST", "/api/system/setting/uploadBackground", body, {http::testing::kMultipartType});
  }
};

TEST_F(SettingControllerTest, InfoAnswersBuiltInValuesUntilTheFirstSaveInsertsTheRow) {
  // Without the row, the values below can only come from the built-in defaults.
  Exec("DELETE FROM baseset");
  service::system::DrainLoginLogWrites();  // the login's row is in before the count
  auto info = CallJson("GET", "/api/system/setting/info");
  ASSERT_EQ(info["code"], 200);
  const auto& data = info["data"];
  // Pins the number of keys, so a field added to or dropped from the reply shows up here.
  EXPECT_EQ(data.size(), 26u);
  EXPECT_EQ(data["id"], 1);
  EXPECT_EQ(data["partnerLeftWidth"], 16);
  EXPECT_EQ(data["htidAdd"], true);
  EXPECT_EQ(data["operNumber"], 50);
  EXPECT_EQ(data["lastBackDate"], nullptr);
  EXPECT_EQ(data["logininforCount"], Number("SELECT count(*) FROM sys_logininfor"));
  // Reading the settings must not insert the row; that is left to the first save.
  EXPECT_EQ(Number("SELECT count(*) FROM baseset"), 0);

  // wldwidLength is an explicit 0 and must be stored as 0, not replaced by a default.
  json save = {{"partnerLeftWidth", 20}, {"wldwidLength", 0}, {"htidAdd", true}, {"backgroundPicurl", "/x.png"}};
  EXPECT_EQ(CallJson("POST", "/api/system/setting/save", save.dump()),
            json::parse(R"({"code":200,"msg":"系统设置保存成功"})"));
  EXPECT_EQ(Number("SELECT count(*) FROM baseset WHERE wldwid_length = 0 AND partner_left_width = 20"), 1);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE title = '修改保存其它参数设置' AND business_type = 2"), 1);

  // A later save updates in place and keeps the backup columns.
  Exec("UPDATE baseset SET last_back_date = '2024-05-01 10:00:00', time_of_every_day_backup = '02:00'");
  save["partnerLeftWidth"] = 30;
  save.erase("htidAdd");
  EXPECT_EQ(CallJson("POST", "/api/system/setting/save", save.dump())["code"], 200);
  auto after = CallJson("GET", "/api/system/setting/info")["data"];
  EXPECT_EQ(after["partnerLeftWidth"], 30);
  EXPECT_EQ(after["htidAdd"], false);  // missing keys count as false
  EXPECT_EQ(after["lastBackDate"], "2024-05-01 10:00:00");
  EXPECT_EQ(after["timeOfEveryDayBackup"], "02:00");
  EXPECT_EQ(Number("SELECT count(*) FROM baseset"), 1);
  // A string where a number belongs is refused; the check covers the message's start and not the
  // parser's own text after it.
  EXPECT_EQ(CallJson("POST", "/api/system/setting/save", R"({"httxDays":"x"})")["msg"].get<std::string>().rfind(
                "参数错误：", 0),
            0u);
}

TEST_F(SettingControllerTest, UploadStoresAPictureAndClearDeletesOnlyInsideTheBackgroundFolder) {
  EXPECT_EQ(json::parse(Upload("a.gif", "image/gif", "GIF89a").body), json({{"code", 500}, {"msg", "文件格式不合法"}}));
  auto reply = json::parse(Upload("b.png", "image/png", "PNGDATA").body);
  ASSERT_EQ(reply["code"], 200) << reply;
  std::string url = reply["imgUrl"];
  EXPECT_EQ(url.rfind("/upFiles/background/", 0), 0u) << url;
  // Turns the address into a disk path by cutting the prefix and putting the rest under the upload
  // folder.
  fs::path stored = Uploads() / "background" / url.substr(std::string("/upFiles/background/").size());
  EXPECT_TRUE(fs::exists(stored));
  EXPECT_NE(CallJson("GET", "/api/system/setting/info")["data"]["backgroundPicurl"], url);  // the page saves it

  // Stands in for the page's save, so that clearing finds an address to work on.
  Exec("UPDATE baseset SET background_picurl = ?", {url});
  const json cleared = json::parse(R"({"code":200,"msg":"背景图片已清除"})");
  EXPECT_EQ(CallJson("POST", "/api/system/setting/clearBackground"), cleared);
  EXPECT_FALSE(fs::exists(stored));
  EXPECT_EQ(CallJson("POST", "/api/system/setting/clearBackground"), cleared);  // nothing left to delete

  // Addresses outside the folder delete nothing, and the column is emptied all the same.
  Touch(Uploads() / "avatar" / "keep.png");
  // Two addresses name other places outright. The other two start in the right folder but climb
  // out: background/../avatar/keep.png ends at avatar/keep.png, so a prefix test alone would let
  // it through.
  for (std::string address : {"/upFiles/avatar/keep.png", "/upFiles/background/../avatar/keep.png", "/cvcontract.db",
                              "/upFiles/background/../../cvcontract.db"}) {
    // Must be set again in each round, because the previous clear emptied the column.
    Exec("UPDATE baseset SET background_picurl = ?", {address});
    EXPECT_EQ(CallJson("POST", "/api/system/setting/clearBackground"), cleared) << address;
    EXPECT_EQ(Number("SELECT count(*) FROM baseset WHERE background_picurl = ''"), 1);
  }
  EXPECT_TRUE(fs::exists(Uploads() / "avatar" / "keep.png"));
  EXPECT_TRUE(fs::exists(dir_.path() / "cvcontract.db"));

  // With no row to empty, clearing reports a failure and does not create one.
  Exec("DELETE FROM baseset");
  EXPECT_EQ(CallJson("POST", "/api/system/setting/clearBackground")["msg"], "清除背景图片失败：设置记录不存在");
}

}  // namespace
}  // namespace cv::controller::system
