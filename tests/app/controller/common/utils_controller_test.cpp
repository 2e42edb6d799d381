/*
 * Checks the helper routes under /api/common as a client sees them: looking up, downloading and
 * deleting files of the upload and temporary folders, address lookup, weather settings, pinyin
 * initials and permission queries. The tests lay out files and, where needed, a settings file in
 * the fixture's folder, then send requests through the engine and compare JSON replies or headers.
 * One list of names leading outside the folders is run against each of the three file routes.
 * Tests that write settings must call InitConfigAt again, because SetUp has already loaded the
 * configuration.
 */
#include "app/controller/common/utils_controller.h"

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "app/api_fixture.h"
#include "app/token/session.h"
#include "config/config.h"
#include "config/settings_file.h"
#include "framework/http/context.h"
#include "framework/http/url.h"
#include "support/fake_http_server.h"

namespace cv::controller::common {
namespace {

namespace fs = std::filesystem;
using http::testing::MakeRequest;
using nlohmann::json;

// Through the assembled engine, logged in as the administrator, over a fresh upload and
// temporary folder, with a file outside both and symlinks that point out.
class UtilsControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    dir_.Write("upFiles/avatar/a.png", "png");
    dir_.Write("tempPic/x.png", "tmp");
    secret_ = dir_.Write("secret.txt", "secret");
    // `out` leads back to the folder that holds secret.txt and `outfile` to the file itself, so a
    // check of the name's text alone would let both through.
    fs::create_directory_symlink(dir_.path(), dir_.path() / "upFiles" / "out");
    fs::create_symlink(secret_, dir_.path() / "upFiles" / "outfile");
    LoginAsAdmin();
  }

  // Encoding carries backslashes, quotes and line breaks to the handler unchanged. The name
  // travels in the query for DELETE as well.
  http::Response CallFile(const std::string& method, const std::string& route, const std::string& filename) {
    return Call(method, "/api/common/" + route + "?filename=" + http::PercentEncode(filename));
  }
  nlohmann::json CallFileJson(const std::string& method, const std::string& route, const std::string& filename) {
    return json::parse(CallFile(method, route, filename).body, nullptr, false);
  }

  // Names that must never reach a file outside the two folders.
  std::vector<std::string> Escapes() const {
    // The kinds are: climbing with ".." in either slash, absolute paths, links pointing out, and
    // names that do not start with one of the two folders. "avatar/a.png" exists under upFiles but
    // lacks its name, and "UPFILES" differs in case, so both are refused too.
    return {"upFiles/../secret.txt",
            "upFiles/..\\..\\etc/passwd",
            "upFiles/..\\secret.txt",
            "/etc/passwd",
            secret_,
            "upFiles/out/secret.txt",
            "upFiles/outfile",
            "tempPic/../secret.txt",
            "avatar/a.png",
            "UPFILES/avatar/a.png",
            "secret.txt",
            "upFiles/avatar/../../secret.txt"};
  }

  std::string secret_;
};

TEST_F(UtilsControllerTest, FileExitNamesFilesOfBothFoldersInEitherSlash) {
  // A leading slash, backslashes, "." and doubled slashes lead to the same file, and a folder
  // counts as existing. A missing file inside the folders is a normal answer, code 200 with false,
  // while a name outside is an error.
  struct Case {
    std::string filename;
    bool exists;
  } cases[] = {
      {"/upFiles/avatar/a.png", true},
      {"upFiles\\avatar\\a.png", true},
      {"upFiles/./avatar//a.png", true},
      {"upFiles", true},
      {"tempPic", true},
      {"tempPic/x.png", true},
      {"upFiles/x.png", false},
      {"upFiles/avatar/b.png", false},
  };
  for (const auto& c : cases) {
    auto body = CallFileJson("GET", "fileExit", c.filename);
    EXPECT_EQ(body, (json{{"code", 200}, {"data", c.exists}, {"msg", "success"}})) << c.filename;
  }
  auto empty = CallFileJson("GET", "fileExit", "");
  EXPECT_EQ(empty["code"], 500);
  EXPECT_EQ(empty["msg"], "文件名不能为空");
  // The answer is the same whether the target exists, as secret.txt does, or not, so it tells
  // nothing about files outside.
  for (const auto& name : Escapes()) {
    auto body = CallFileJson("GET", "fileExit", name);
    EXPECT_EQ(body, (json{{"code", 500}, {"msg", "非法文件路径"}})) << name;
  }
}

TEST_F(UtilsControllerTest, DownloadSendsTheFileAsAnAttachmentAndReadsNothingOutside) {
  auto r = CallFile("GET", "download", "upFiles\\avatar\\a.png");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "png");
  EXPECT_EQ(r.HeaderValue("Content-Type"), "application/octet-stream");
  EXPECT_EQ(r.HeaderValue("Content-Transfer-Encoding"), "binary");
  EXPECT_EQ(r.HeaderValue("Content-Disposition").rfind("attachment; filename=\"a.png\"", 0), 0u);

  // A name with quotes and a line break cannot end the header or start another.
  dir_.Write("upFiles/报告 \"终稿\"\r\nSet-Cookie: x.txt", "report");
  auto odd = CallFile("GET", "download", "upFiles/报告 \"终稿\"\r\nSet-Cookie: x.txt");
  ASSERT_EQ(odd.status, 200) << odd.body;
  std::string disposition = odd.HeaderValue("Content-Disposition");
  EXPECT_EQ(disposition.find_first_of("\r\n"), std::string::npos) << disposition;
  EXPECT_NE(disposition.find("filename*=UTF-8''%E6%8A%A5%E5%91%8A%20%22"), std::string::npos) << disposition;

  // A folder is no file to download, though fileExit answers true for one.
  for (const auto& [name, msg] : std::vector<std::pair<std::string, std::string>>{
           {"upFiles/avatar/none.png", "文件不存在"}, {"upFiles/avatar", "文件不存在"}, {"", "文件名不能为空"}}) {
    auto refused = CallFile("GET", "download", name);
    EXPECT_EQ(json::parse(refused.body), (json{{"code", 500}, {"msg", msg}})) << name;
  }
  for (const auto& name : Escapes()) {
    auto refused = CallFile("GET", "download", name);
    EXPECT_EQ(json::parse(refused.body), (json{{"code", 500}, {"msg", "非法文件路径"}})) << name;
  }
}

// A download that broke off resumes where it stopped; a copy the browser holds is not sent
// again.
TEST_F(UtilsControllerTest, DownloadAnswersRangesAndConditions) {
  // The file is the three bytes "png", so "bytes=1-" means bytes 1 and 2 of 3: offset 1, length 2.
  std::string target = "/api/common/download?filename=upFiles/avatar/a.png";
  auto part = Call("GET", target, "", {{"Range", "bytes=1-"}});
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.HeaderValue("Content-Range"), "bytes 1-2/3");
  EXPECT_EQ(part.HeaderValue("Content-Type"), "application/octet-stream");
  EXPECT_EQ(part.HeaderValue("Content-Transfer-Encoding"), "binary");
  // The range is checked here and not in the body, because Call reads the whole file whatever the
  // range. ASSERT guards the dereferences that follow.
  ASSERT_TRUE(part.bodyFileRange);
  EXPECT_EQ(part.bodyFileRange->offset, 1u);
  EXPECT_EQ(part.bodyFileRange->length, 2u);
  // The last byte has offset 2, so a start at 3 cannot be satisfied.
  EXPECT_EQ(Call("GET", target, "", {{"Range", "bytes=3-"}}).status, 416);
  std::string modified = Call("GET", target).HeaderValue("Last-Modified");
  ASSERT_FALSE(modified.empty());
  auto same = Call("GET", target, "", {{"If-Modified-Since", modified}});
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
}

TEST_F(UtilsControllerTest, DeleteRemovesOnlyInsideTheTwoFolders) {
  for (const auto& name : Escapes()) {
    auto body = CallFileJson("DELETE", "fileDelete", name);
    EXPECT_EQ(body, (json{{"code", 500}, {"msg", "非法文件路径"}})) << name;
  }
  // Neither the target nor the link itself may go; is_symlink looks at the link without following
  // it.
  EXPECT_TRUE(fs::exists(secret_));
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "upFiles" / "outfile"));
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "upFiles" / "out"));

  // Folders and backups (whole databases, with a guarded route of their own) stay.
  EXPECT_EQ(CallFileJson("DELETE", "fileDelete", "upFiles/avatar"), (json{{"code", 500}, {"msg", "不允许删除该文件"}}));
  fs::create_directories(dir_.path() / "upFiles/backup");
  std::ofstream(dir_.path() / "upFiles/backup/b.sql") << "SQLite format 3";
  EXPECT_EQ(CallFileJson("DELETE", "fileDelete", "upFiles/backup/b.sql"),
            (json{{"code", 500}, {"msg", "不允许删除该文件"}}));
  EXPECT_TRUE(fs::exists(dir_.path() / "upFiles/backup/b.sql"));
  // Works only because the refused delete of the folder above left its file in place; the repeated
  // delete then finds nothing.
  EXPECT_EQ(CallFileJson("DELETE", "fileDelete", "/upFiles/avatar/a.png"),
            (json{{"code", 200}, {"data", true}, {"msg", "文件删除成功"}}));
  EXPECT_FALSE(fs::exists(dir_.path() / "upFiles/avatar/a.png"));
  EXPECT_EQ(CallFileJson("DELETE", "fileDelete", "/upFiles/avatar/a.png"),
            (json{{"code", 500}, {"msg", "文件不存在"}}));
  EXPECT_EQ(CallFileJson("DELETE", "fileDelete", "tempPic/x.png")["code"], 200);
  EXPECT_FALSE(fs::exists(dir_.path() / "tempPic/x.png"));
}

TEST_F(UtilsControllerTest, LocationOfTheAskedOrThePeersAddress) {
  testing::FakeHttpServer server;
  server.On("/get",
            {200, R"({"ret":200,"data":{"ip":"203.0.113.7","country":"中国","prov":"浙江省","city":"杭州市"}})"});
  const std::string url = server.BaseUrl();
  dir_.Write(std::string(config::kSettingsFileName), R"({"ip9Host":")" + url + R"(","tencentHost":")" + url +
                                                         R"(","ipinfoHost":")" + url + R"(","ipapiHost":")" + url +
                                                         R"("})");
  // Loads the file just written; the engine built in SetUp uses the new values without being
  // rebuilt.
  config::InitConfigAt(dir_.path().string());
  const http::Header ua{"User-Agent", "Mozilla/5.0 (Macintosh) Version/17.0 Safari/605.1.15"};

  EXPECT_EQ(CallJson("GET", "/api/common/getLocationInfo?ip=203.0.113.7", "", {ua}), (json{{"code", 200},
                                                                                           {"msg", "success"},
                                                                                           {"data",
                                                                                            {{"ip", "203.0.113.7"},
                                                                                             {"pro", "浙江省"},
                                                                                             {"city", "杭州市"},
                                                                                             {"addr", "浙江省杭州市"},
                                                                                             {"browser", "Safari"},
                                                                                             {"os", "macOS"}}}}));

  // Without `ip` the peer's address is taken. A loopback address gets the fixed text for the
  // internal network.
  auto peer = CallJson("GET", "/api/common/getLocationInfo");
  EXPECT_EQ(peer["data"]["ip"], "127.0.0.1");
  EXPECT_EQ(peer["data"]["addr"], "内网地址");
  // Built by hand, because Call gives no access to remoteAddr, so the token header must be added
  // here. An empty peer address counts as 127.0.0.1.
  auto request = MakeRequest("GET", "/api/common/getLocationInfo", "", {{"Authorization", "Bearer " + token_}});
  request.remoteAddr = "";
  EXPECT_EQ(json::parse(engine_.Handle(request).body)["data"]["ip"], "127.0.0.1");
  // Of the three requests only the public address was looked up on the server.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(UtilsControllerTest, WeatherSettingsOfferTheCommercialServiceOnlyWhenWhollySet) {
  dir_.Write(
      std::string(config::kSettingsFileName),
      R"({"weatherIpHosts":"http://127.0.0.1:9/json,,http://127.0.0.1:9/ip","forecastHost":"http://127.0.0.1:9",)"
      R"("weatherApiHost":"http://127.0.0.1:9","weatherPrivateKey":""})");
  config::InitConfigAt(dir_.path().string());
  auto reply = CallJson("GET", "/api/common/weatherSettings");
  EXPECT_EQ(reply["code"], 200);
  // The empty entry between the two commas is dropped.
  EXPECT_EQ(reply["data"]["ipHosts"], (json{"http://127.0.0.1:9/json", "http://127.0.0.1:9/ip"}));
  EXPECT_EQ(reply["data"]["forecastHost"], "http://127.0.0.1:9");
  // The file does not set this host, so the default of a fresh SettingsSection applies.
  EXPECT_EQ(reply["data"]["geocodingHost"], config::SettingsSection{}.GeocodingHost);
  EXPECT_TRUE(reply["data"]["commercial"].is_null()) << "no private key, no commercial service";

  dir_.Write(std::string(config::kSettingsFileName),
             R"({"weatherIpHosts":"","weatherApiHost":"http://127.0.0.1:9","weatherPrivateKey":"PEM"})");
  config::InitConfigAt(dir_.path().string());
  reply = CallJson("GET", "/api/common/weatherSettings");
  EXPECT_EQ(reply["data"]["ipHosts"], json::array());
  // The API key and the project id are not in the file written above, so they come from the
  // defaults; filling in the private key is what turned the service on.
  EXPECT_EQ(reply["data"]["commercial"], (json{{"apiHost", "http://127.0.0.1:9"},
                                               {"apiKey", "Q7TRZ2LN5B"},
                                               {"projectId", "8PDW3YCJ6F"},
                                               {"privateKey", "PEM"}}));
}

TEST_F(UtilsControllerTest, PinyinInitialsFollowTheNameListRule) {
  auto initials = [&](const std::string& text) {
    return CallJson("GET", "/api/common/getPinyinInitials?text=" + http::PercentEncode(text));
  };
  // One letter per Chinese character, Latin letters in capitals, digits kept, dot and blanks
  // dropped: HDGC, NO2, GS.
  EXPECT_EQ(initials("华东钢材 No.2 公司"), (json{{"code", 200}, {"data", "HDGCNO2GS"}, {"msg", "success"}}));
  EXPECT_EQ(initials("  ")["data"], "");
  EXPECT_EQ(CallJson("GET", "/api/common/getPinyinInitials")["data"], "");
}

TEST_F(UtilsControllerTest, PermissionQueryAnswersForTheLoggedInUser) {
  const json yes = {{"code", 200}, {"data", true}, {"msg", "success"}};
  const json no = {{"code", 200}, {"data", false}, {"msg", "success"}};
  // The administrator gets yes even for a made-up string; the same query by an ordinary user below
  // gets no.
  EXPECT_EQ(CallJson("GET", "/api/common/getMenuRoleByUserId?roleStr=no:such:string"), yes);  // user 1
  EXPECT_EQ(CallJson("GET", "/api/common/getMenuRoleByUserId"), (json{{"code", 500}, {"msg", "权限字符串不能为空"}}));

  int64_t menuList = Number("SELECT menu_id FROM sys_menu WHERE perms = 'system:menu:list'");
  MakeUser("menus", {MakeRole("菜单查看", {menuList})});
  // LoginAs replaces token_, so the requests below come from the new user, whose one role holds
  // just this menu.
  ASSERT_EQ(LoginAs("menus", "secret12")["code"], 200);
  EXPECT_EQ(CallJson("GET", "/api/common/getMenuRoleByUserId?roleStr=system:menu:list"), yes);
  EXPECT_EQ(CallJson("GET", "/api/common/getMenuRoleByUserId?perm=system:menu:list"), yes);
  // When both parameters are given, roleStr decides and perm does not help.
  EXPECT_EQ(CallJson("GET", "/api/common/getMenuRoleByUserId?roleStr=system:menu:add&perm=system:menu:list"), no);
  EXPECT_EQ(CallJson("GET", "/api/common/getMenuRoleByUserId?roleStr=no:such:string"), no);
}

TEST_F(UtilsControllerTest, PermissionQueryWithNobodyLoggedIn) {
  // The login check keeps such requests away; the handler on its own still says so.
  token::ClearSession();
  // An engine with this one route and no login check in front. The session must be cleared first,
  // since SetUp logged the administrator in and the login is process-wide.
  http::Engine bare;
  bare.GET("/q", [](http::Context& c) { UtilsController().GetMenuRoleByUserId(c); });
  EXPECT_EQ(json::parse(bare.Handle(MakeRequest("GET", "/q?roleStr=a")).body),
            (json{{"code", 500}, {"msg", "用户未登录"}}));
}

// Here the engine runs inside the test binary, so its own folder is searched; the opening itself
// is tested by starting the real program.
TEST_F(UtilsControllerTest, HelpDocumentMustLieBesideTheProgram) {
  // The test program's folder holds no help.pdf.
  EXPECT_EQ(CallJson("GET", "/api/common/openHelpPdf"), (json{{"code", 500}, {"msg", "帮助文件不存在：help.pdf"}}));
}

}  // namespace
}  // namespace cv::controller::common
