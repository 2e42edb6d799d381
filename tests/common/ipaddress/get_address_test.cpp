/*
 * Drives GetAddress end to end against a fake HTTP server, then checks formatAddress and
 * parseFloat directly. The fixture writes a settings file into a temporary directory and loads it,
 * so hosts and key reach the lookup through the configuration. A test scripts replies per path,
 * runs a lookup, and compares the resulting address and often the logged paths too, since which
 * services are asked, and in what order, is part of the behaviour.
 */
#include "common/ipaddress/get_address.h"

#include <gtest/gtest.h>

#include "common/ipaddress/parse_float.h"
#include "config/config.h"
#include "config/settings_file.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace cv::ipaddress {
namespace {

using namespace std::chrono_literals;
using testing::FakeHttpServer;

// The paths and reply bodies below repeat this address, so they must change with it. It must not
// count as local, or no request would be sent.
constexpr const char* kIp = "203.0.113.7";
constexpr const char* kIp9 = "/get";
constexpr const char* kTencent = "/ws/location/v1/ip";
constexpr const char* kIpinfo = "/203.0.113.7/json";
constexpr const char* kIpapi = "/json/203.0.113.7";

// Names the city 阿什本 where IPinfo and ip-api say Ashburn, so it does not count with them when
// cities are tallied.
const FakeHttpServer::Reply kIp9Us{200, R"({"ret":200,"data":{"ip":"203.0.113.7","country":"美国",
    "country_code":"US","prov":"弗吉尼亚州","city":"阿什本"}})"};
// The country comes as 中国 with the number 156 instead of CN, and must still end the lookup as a
// Chinese answer.
const FakeHttpServer::Reply kTencentChina{200, R"({"status":0,"message":"ok","result":{"location":{"lat":1,"lng":2},
    "ad_info":{"nation":"中国","nation_code":156,"province":"广东省","city":"深圳市"}}})"};
const FakeHttpServer::Reply kIp9China{200, R"({"ret":200,"data":{"ip":"203.0.113.7","country":"中国",
    "country_code":"CN","prov":"广东省","city":"深圳市"}})"};
const FakeHttpServer::Reply kIpinfoUs{200,
                                      R"({"ip":"203.0.113.7","country":"US","region":"Virginia","city":"Ashburn"})"};
const FakeHttpServer::Reply kIpapiUs{200, R"({"status":"success","query":"203.0.113.7","country":"United States",
    "countryCode":"US","regionName":"Virginia","city":"Ashburn"})"};

// Every service pointed at the fake server, through the settings file as the program reads it.
class GetAddressTest : public ::testing::Test {
 protected:
  void SetUp() override { PointServices("KEY-1"); }
  // May be called again after SetUp to load other settings. The key goes into the JSON unescaped,
  // so it must hold no quotes or backslashes.
  void PointServices(const std::string& key) {
    const std::string url = server_.BaseUrl();
    dir_.Write(std::string(config::kSettingsFileName), R"({"ip9Host":")" + url + R"(","tencentHost":")" + url +
                                                           R"(","ipinfoHost":")" + url + R"(","ipapiHost":")" + url +
                                                           R"(","tencentKey":")" + key + R"("})");
    config::InitConfigAt(dir_.path().string());
  }
  std::vector<std::string> PathsAsked() const {
    std::vector<std::string> paths;
    for (const auto& r : server_.Requests()) paths.push_back(r.path);
    return paths;
  }

  testing::TempDir dir_;
  FakeHttpServer server_;
};

// localhost is no valid IP for isValidIP, yet it counts as local here, while abc and the empty
// string are unknown. Browser and system are filled in either way.
TEST_F(GetAddressTest, LocalAndUnknownAddressesAskNobody) {
  struct Case {
    const char* ip;
    const char* addr;
  } cases[] = {
      {"192.168.1.10", "内网地址"},
      {"10.0.0.1", "内网地址"},
      {"100.64.0.1", "内网地址"},
      {"198.19.255.255", "内网地址"},
      {"169.254.1.1", "内网地址"},
      {"fe80::1", "内网地址"},
      {"127.0.0.1", "内网地址"},
      {"localhost", "内网地址"},
      {"::1", "内网地址"},
      {"abc", "未知地址"},
      {"", "未知地址"},
  };
  for (const auto& c : cases) {
    auto a = GetAddress(c.ip, "Mozilla/5.0 (Windows NT 10.0) Chrome/120.0");
    EXPECT_EQ(a.Addr, c.addr) << c.ip;
    EXPECT_EQ(a.Ip, c.ip);
    EXPECT_EQ(a.Browser, "Chrome");
    EXPECT_EQ(a.Os, "Windows");
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(GetAddressTest, AChineseAnswerEndsTheLookup) {
  server_.On(kIp9, kIp9China);
  // Scripted although it must not be asked: a missing second path then shows that the lookup
  // stopped, not that a service failed.
  server_.On(kTencent, kTencentChina);
  auto a = GetAddress(kIp, "");
  EXPECT_EQ(PathsAsked(), std::vector<std::string>{kIp9});
  EXPECT_EQ(a.Addr, "广东省深圳市");
  EXPECT_EQ(a.Pro, "广东省");
  EXPECT_EQ(a.ProCode, "CN");
  EXPECT_EQ(a.City, "深圳市");
  EXPECT_EQ(a.Ip, kIp);
}

TEST_F(GetAddressTest, ServicesAreAskedInOrderPastFailuresUntilOnePlacesTheAddressInChina) {
  server_.On(kIp9, kIp9Us);
  server_.On(kTencent, kTencentChina);
  server_.On(kIpinfo, kIpinfoUs);
  auto a = GetAddress(kIp, "");
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{kIp9, kTencent}));
  EXPECT_EQ(a.Addr, "美国弗吉尼亚州阿什本");  // two answers, two cities: the first wins

  // Without the map service's answer every service is asked; a failed one is passed over.
  server_.On(kTencent, {200, R"({"status":110,"message":"denied"})"});
  server_.On(kIpapi, kIpapiUs);
  auto b = GetAddress(kIp, "");
  // The server still logs the first lookup's two requests, so the second lookup's four start at
  // the third entry.
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{kIp9, kTencent, kIp9, kTencent, kIpinfo, kIpapi}));
  // Ashburn twice beats 阿什本 once, and the first Ashburn answer (IPinfo's) is taken.
  EXPECT_EQ(b.Addr, "USVirginiaAshburn");
  EXPECT_EQ(b.ProCode, "US");
}

TEST_F(GetAddressTest, AnEmptyKeySkipsTheMapService) {
  PointServices("");
  server_.On(kIp9, kIp9Us);
  GetAddress(kIp, "");
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{kIp9, kIpinfo, kIpapi}));
}

TEST_F(GetAddressTest, NoAnswerGivesUnknownAddress) {
  auto a = GetAddress(kIp, "");  // every path answers 404 with no body
  EXPECT_EQ(a.Addr, "未知地址");
  EXPECT_EQ(a.Ip, kIp);
  // A failure does not end the lookup, so all four services are tried before it gives up.
  EXPECT_EQ(PathsAsked().size(), 4u);
}

TEST_F(GetAddressTest, SlowServicesAreCutOffAndTheWholeLookupKeepsItsLimit) {
  // The delayed body is a good Chinese answer, so 未知地址 below can only come from the cut-off.
  for (auto path : {kIp9, kTencent, kIpinfo, kIpapi}) server_.On(path, {200, kIp9China.body, 5s});
  // Each request may take 200 ms, all of them 300 ms: the first is cut off at 200 ms, the
  // second gets the 100 ms left, and the last two are never sent.
  auto started = std::chrono::steady_clock::now();
  auto a = GetAddress(kIp, "", {200ms, 300ms});
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(a.Addr, "未知地址");
  EXPECT_EQ(PathsAsked(), (std::vector<std::string>{kIp9, kTencent}));
  // One request alone would end near 200 ms, so 250 ms shows that the second was waited for as
  // well; 2 s stays well under the 5 s delay.
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 2s);
}

// Arguments run province, city, country. 中国 is dropped from the text, so a Chinese address with
// neither province nor city has nothing left and becomes unknown.
TEST(FormatAddressTest, JoinsCountryProvinceAndCity) {
  EXPECT_EQ(formatAddress("广东省", "深圳市", "中国"), "广东省深圳市");
  EXPECT_EQ(formatAddress("", "Tokyo", "Japan"), "JapanTokyo");
  EXPECT_EQ(formatAddress("", "", ""), "未知地址");
  EXPECT_EQ(formatAddress("", "", "中国"), "未知地址");
}

// Trailing text is ignored, so +4.5x gives 4.5. Text without a leading number gives 0, and so do
// inf and nan, which strtod would accept.
TEST(ParseFloatTest, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"22.5", 22.5}, {"-122.1", -122.1}, {" 3", 3},  {"+4.5x", 4.5}, {"1e2", 100},
               {"", 0},        {"abc", 0},         {"inf", 0}, {"nan", 0},     {".5", 0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(parseFloat(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace cv::ipaddress
