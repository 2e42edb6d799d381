/*
 * Tests IPQueryService one service at a time against a fake HTTP server, below the level where
 * answers are compared. The Service helper turns a settings section into a platform table and
 * builds a query object from it. The tests then check the request sent, how differently shaped
 * replies map onto the same location fields, and which error text comes back when a reply is
 * unusable or a platform is not configured.
 */
#include "common/ipaddress/ip_query_service.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "support/fake_http_server.h"

namespace cv::ipaddress {
namespace {

using namespace std::chrono_literals;
using testing::FakeHttpServer;

constexpr const char* kIp = "203.0.113.7";

class IPQueryServiceTest : public ::testing::Test {
 protected:
  // Builds a new object per call, so its 2 s deadline starts afresh each time. An empty key leaves
  // the map service out of the table.
  IPQueryService Service(std::string key = "KEY-1") {
    config::SettingsSection s;
    // The hosts end in a slash on purpose: requests must still arrive at /get and not at //get.
    s.Ip9Host = s.TencentHost = s.IpinfoHost = s.IpapiHost = server_.BaseUrl() + "/";
    s.TencentKey = std::move(key);
    s.TencentReferer = "https://referer.test";
    return IPQueryService(curl::NewClient(1s), curl::Clock::now() + 2s, platformsFromSettings(s));
  }

  FakeHttpServer server_;
};

TEST_F(IPQueryServiceTest, EachServiceIsAskedAtItsAddressAndMapped) {
  server_.On("/get", {200, R"({"ret":200,"data":{"ip":"203.0.113.7","country":"中国","country_code":"CN",
      "prov":"广东省","city":"深圳市","isp":"电信","lat":"22.5","lon":"114.1"}})"});
  server_.On("/ws/location/v1/ip", {200, R"({"status":0,"message":"query ok","result":{"ip":"203.0.113.7",
      "location":{"lat":39.9,"lng":116.4},"ad_info":{"nation":"中国","nation_code":156,"province":"北京市",
      "city":"北京市","district":"海淀区"},"isp":"联通"}})"});
  server_.On("/203.0.113.7/json", {200, R"({"ip":"203.0.113.7","country":"US","region":"California",
      "city":"Mountain View","org":"AS1 Example","loc":"37.4,-122.1"})"});
  server_.On("/json/203.0.113.7", {200, R"({"status":"success","query":"203.0.113.7","country":"United States",
      "countryCode":"US","regionName":"Virginia","city":"Ashburn","isp":"Example","lat":39.0,"lon":-77.5})"});
  auto service = Service();

  auto ip9 = service.QueryIP9(kIp);
  ASSERT_TRUE(ip9) << ip9.error();
  EXPECT_EQ(ip9->Province, "广东省");
  EXPECT_EQ(ip9->CountryCode, "CN");
  // ip9 sends its coordinates as strings, unlike the map service and ip-api, which send numbers.
  EXPECT_DOUBLE_EQ(ip9->Latitude, 22.5);

  auto tencent = service.QueryTencent(kIp);
  ASSERT_TRUE(tencent) << tencent.error();
  EXPECT_EQ(tencent->Ip, kIp);
  EXPECT_EQ(tencent->Country, "中国");
  // The numeric nation_code 156 is kept as text, so this service yields 156 where ip9 yields CN.
  EXPECT_EQ(tencent->CountryCode, "156");
  EXPECT_EQ(tencent->City, "北京市");
  EXPECT_EQ(tencent->Isp, "联通");
  EXPECT_DOUBLE_EQ(tencent->Longitude, 116.4);
  EXPECT_EQ(tencent->Source, "腾讯地图API");

  auto ipinfo = service.QueryIpInfo(kIp);
  ASSERT_TRUE(ipinfo) << ipinfo.error();
  // IPinfo sends only the two-letter code, which fills both the country and its code.
  EXPECT_EQ(ipinfo->Country, "US");
  EXPECT_EQ(ipinfo->CountryCode, "US");
  EXPECT_EQ(ipinfo->Province, "California");
  EXPECT_EQ(ipinfo->Isp, "AS1 Example");
  // Taken from the second half of loc, "37.4,-122.1", which holds latitude and then longitude.
  EXPECT_DOUBLE_EQ(ipinfo->Longitude, -122.1);

  auto ipapi = service.QueryIpApi(kIp);
  ASSERT_TRUE(ipapi) << ipapi.error();
  EXPECT_EQ(ipapi->Province, "Virginia");
  EXPECT_EQ(ipapi->City, "Ashburn");
  EXPECT_DOUBLE_EQ(ipapi->Latitude, 39.0);

  // The map service's request carries the key, the Referer and a browser's User-Agent.
  auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 4u);
  // The indexes follow the order of the calls above: ip9 is 0 and the map service is 1.
  EXPECT_EQ(seen[0].query, "ip=203.0.113.7");
  EXPECT_EQ(seen[1].query, "ip=203.0.113.7&key=KEY-1");
  EXPECT_EQ(seen[1].headers["referer"], "https://referer.test");
  EXPECT_EQ(seen[1].headers["user-agent"], kTencentUserAgent);
  EXPECT_EQ(seen[0].headers.count("referer"), 0u);
}

// Two kinds of failure are told apart: a readable reply that reports an error gives the service's
// own code or message, while one of the wrong shape gives a parse error. The string "200" for ret
// and the array [1,2] are valid JSON but still count as unreadable.
TEST_F(IPQueryServiceTest, RepliesThatReportFailureOrCannotBeReadAreErrors) {
  struct Case {
    const char* path;
    std::string body;
    Result<IPLocationData> (IPQueryService::*query)(std::string_view) const;
    std::string error;  // the start of it
  } cases[] = {
      {"/get", R"({"ret":500,"data":{}})", &IPQueryService::QueryIP9, "ip9返回错误码: 500"},
      {"/get", "<html>", &IPQueryService::QueryIP9, "ip9解析失败: "},
      {"/get", R"({"ret":"200"})", &IPQueryService::QueryIP9, "ip9解析失败: "},
      {"/ws/location/v1/ip", R"({"status":110,"message":"请求来源未被授权"})", &IPQueryService::QueryTencent,
       "腾讯API错误: 请求来源未被授权"},
      {"/json/203.0.113.7", R"({"status":"fail","message":"reserved range"})", &IPQueryService::QueryIpApi,
       "ip-api返回状态: fail"},
      {"/203.0.113.7/json", "[1,2]", &IPQueryService::QueryIpInfo, "ipinfo解析失败: "},
      {"/json/203.0.113.7", "", &IPQueryService::QueryIpApi, "ip-api解析失败: "},
  };
  for (const auto& c : cases) {
    // Several cases share a path, so the reply set here has to replace the one before it.
    server_.On(c.path, {200, c.body});
    auto answer = (Service().*c.query)(kIp);
    ASSERT_FALSE(answer.ok()) << c.body;
    // Only the start is compared, because the parse errors go on with further detail after the
    // prefix.
    EXPECT_EQ(answer.error().rfind(c.error, 0), 0u) << answer.error();
  }

  // A loc that does not split into exactly two parts leaves both coordinates at 0, and the answer
  // still succeeds.
  server_.On("/203.0.113.7/json", {200, R"({"ip":"203.0.113.7","loc":"1,2,3"})"});
  auto noLoc = Service().QueryIpInfo(kIp);
  ASSERT_TRUE(noLoc) << noLoc.error();
  EXPECT_EQ(noLoc->Latitude, 0);
  EXPECT_EQ(noLoc->Longitude, 0);
}

TEST_F(IPQueryServiceTest, AServiceWithoutHostOrKeyIsLeftOut) {
  // Asking by name for a platform missing from the table fails before a request is sent, as the
  // empty log shows.
  auto unknown = Service("").send("tencent", kIp);
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error(), "未知查询平台: tencent");
  EXPECT_TRUE(server_.Requests().empty());

  config::SettingsSection s;
  // An empty host drops the platform, while hosts left untouched give the public default
  // addresses, with {ip} still in place as the slot for the queried address.
  s.Ip9Host = "";
  auto platforms = platformsFromSettings(s);
  EXPECT_EQ(platforms.count("ip9"), 0u);
  EXPECT_EQ(platforms.at("ipapi").url, "http://ip-api.com/json/{ip}");
  EXPECT_EQ(platforms.at("ipinfo").url, "https://ipinfo.io/{ip}/json");
}

}  // namespace
}  // namespace cv::ipaddress
