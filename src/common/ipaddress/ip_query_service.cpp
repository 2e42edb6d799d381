/*
 * Asks up to four location services about an address and turns their differing JSON replies into
 * IPLocationData. Each service's method gives the Query template a lambda that maps its fields;
 * the template sends, parses, runs the lambda over a ReplyReader and turns a recorded type fault
 * into an error. QueryAllPlatforms calls these methods in order and drops the errors, so a service
 * left out of the table fails in send and is passed over. The requests of one IPQueryService share
 * a single deadline.
 */
#include "common/ipaddress/ip_query_service.h"

#include <nlohmann/json.hpp>

#include "common/ipaddress/parse_float.h"
#include "config/config.h"
#include "framework/http/url.h"

namespace cv::ipaddress {

namespace {

using nlohmann::json;

// Reads the fields of one reply. Absent and null fields read as empty and zero; a field
// of another kind marks the reply unreadable, as a broken reply would be.
class ReplyReader {
 public:
  // Only a reference is kept, so the reply must outlive the reader and whatever Object returns.
  explicit ReplyReader(const json& reply) : reply_(reply) {}

  const json& Object(const json& from, std::string_view key) {
    const json& field = Field(from, key);
    // Null is passed on without a fault, and Field answers null for anything looked up in it. A
    // reply without "data" therefore reads as empty fields, not as an error.
    if (field.is_null() || field.is_object()) return field;
    return Fault(key);
  }
  std::string Text(const json& from, std::string_view key) {
    const json& field = Field(from, key);
    if (field.is_string()) return field.get<std::string>();
    if (field.is_number_integer()) return field.dump();  // codes some services send as numbers
    if (!field.is_null()) Fault(key);
    return "";
  }
  int64_t Integer(const json& from, std::string_view key) {
    const json& field = Field(from, key);
    if (field.is_number_integer()) return field.get<int64_t>();
    if (!field.is_null()) Fault(key);
    return 0;
  }
  double Number(const json& from, std::string_view key) {
    const json& field = Field(from, key);
    if (field.is_number()) return field.get<double>();
    if (!field.is_null()) Fault(key);
    return 0;
  }

  const json& root() const { return reply_; }
  // Empty when every field read was of its kind.
  const std::string& fault() const { return fault_; }

 private:
  static const json& Null() {
    // Static because it is handed out by reference and must outlive the call.
    static const json null;
    return null;
  }
  const json& Field(const json& from, std::string_view key) {
    if (!from.is_object()) return Null();
    auto it = from.find(key);
    return it == from.end() ? Null() : *it;
  }
  const json& Fault(std::string_view key) {
    // Only the first fault is kept. Reading carries on with null values, so the mapping lambdas
    // need no checks of their own; Query looks at the fault once the lambda is done.
    if (fault_.empty()) fault_ = "字段 " + std::string(key) + " 的类型不符";
    return Null();
  }

  const json& reply_;
  std::string fault_;
};

// The body as one JSON object; otherwise the parse error's text.
Result<json> ParseReply(const std::string& body) {
  // With exceptions turned off, a malformed body comes back as a discarded value instead of
  // throwing.
  json reply = json::parse(body, nullptr, false);
  if (reply.is_discarded()) return Status::Error("回复不是有效的 JSON");
  if (!reply.is_object()) return Status::Error("回复不是 JSON 对象");
  return reply;
}

// send, then parse; `label` starts the two error texts ("ip9查询失败: ", "ip9解析失败: ").
template <class Map>
Result<IPLocationData> Query(const IPQueryService& service, std::string_view key, std::string_view ip,
                             const std::string& label, const std::string& sendFailed, Map map) {
  auto body = service.send(key, ip);
  if (!body) return Status::Error(label + sendFailed + body.error());
  auto reply = ParseReply(*body);
  if (!reply) return Status::Error(label + "解析失败: " + reply.error());
  ReplyReader reader(*reply);
  auto data = map(reader);
  // A field of the wrong kind wins over a failure the service reports: the callers look at their
  // refused status only when this returns data.
  if (!reader.fault().empty()) return Status::Error(label + "解析失败: " + reader.fault());
  return data;
}

std::string BaseUrl(std::string host) {
  while (host.ends_with('/')) host.pop_back();
  return host;
}

}  // namespace

// The keys must be the ones the query methods pass to send; a mismatch would make that service
// fail with the unknown-platform error.
Platforms platformsFromSettings(const config::SettingsSection& settings) {
  Platforms platforms;
  if (!settings.Ip9Host.empty()) platforms["ip9"] = {BaseUrl(settings.Ip9Host) + "/get?ip={ip}", {}};
  // The key becomes part of a query string, so it is percent-encoded; a bare "&" in it would start
  // a new parameter.
  if (!settings.TencentHost.empty() && !settings.TencentKey.empty())
    platforms["tencent"] = {BaseUrl(settings.TencentHost) +
                                "/ws/location/v1/ip?key=" + http::PercentEncode(settings.TencentKey) + "&ip={ip}",
                            {{"Referer", settings.TencentReferer}, {"User-Agent", std::string(kTencentUserAgent)}}};
  if (!settings.IpinfoHost.empty()) platforms["ipinfo"] = {BaseUrl(settings.IpinfoHost) + "/{ip}/json", {}};
  if (!settings.IpapiHost.empty()) platforms["ipapi"] = {BaseUrl(settings.IpapiHost) + "/json/{ip}", {}};
  return platforms;
}

IPQueryService::IPQueryService(curl::Request request, curl::Clock::time_point deadline, Platforms platforms)
    : request_(request), deadline_(deadline), platforms_(std::move(platforms)) {}

Result<std::string> IPQueryService::send(std::string_view key, std::string_view ip) const {
  auto it = platforms_.find(key);
  if (it == platforms_.end()) return Status::Error("未知查询平台: " + std::string(key));
  // A copy, because the entry in platforms_ has to keep its "{ip}" for the next call.
  std::string url = it->second.url;
  // The 4 below is the length of "{ip}". The search resumes behind the inserted address, so text
  // just put in is not scanned again.
  for (size_t at = url.find("{ip}"); at != std::string::npos; at = url.find("{ip}", at + ip.size()))
    url.replace(at, 4, ip);
  curl::RequestOptions options;
  options.Url = std::move(url);
  options.Headers = it->second.header;
  // This is a fixed point in time, not a fresh allowance: time spent on one service is gone for
  // the next.
  options.Context = deadline_;
  return request_.Send(options);
}

Result<IPLocationData> IPQueryService::QueryIP9(std::string_view ip) const {
  // The lambda can only return data, so it reports a failure code through this variable. It starts
  // as a success and is read after Query has run the lambda.
  Status refused;
  auto data = Query(*this, "ip9", ip, "ip9", "查询失败: ", [&refused](ReplyReader& r) {
    const json& root = r.root();
    // A missing ret reads as 0 and is refused with "ip9返回错误码: 0", while a ret sent as the text
    // "200" is a type fault instead.
    if (int64_t ret = r.Integer(root, "ret"); ret != 200)
      refused = Status::Error("ip9返回错误码: " + std::to_string(ret));
    const json& d = r.Object(root, "data");
    // The values follow the field order of IPLocationData. The first six are all texts, so
    // swapping two would still compile and fill the wrong fields.
    return IPLocationData{r.Text(d, "ip"),
                          r.Text(d, "country"),
                          r.Text(d, "country_code"),
                          r.Text(d, "prov"),
                          r.Text(d, "city"),
                          r.Text(d, "isp"),
                          parseFloat(r.Text(d, "lat")),
                          parseFloat(r.Text(d, "lon")),
                          "IP9"};
  });
  if (data && !refused) return refused;
  return data;
}

Result<IPLocationData> IPQueryService::QueryTencent(std::string_view ip) const {
  Status refused;
  auto data = Query(*this, "tencent", ip, "腾讯API", "查询失败: ", [&](ReplyReader& r) {
    const json& root = r.root();
    int64_t status = r.Integer(root, "status");
    std::string message = r.Text(root, "message");
    // A failure reply without "result" still reads without a fault, so the service's own message
    // reaches the caller.
    if (status != 0) refused = Status::Error("腾讯API错误: " + message);
    const json& result = r.Object(root, "result");
    const json& location = r.Object(result, "location");
    const json& ad = r.Object(result, "ad_info");
    // Ip is the address asked about; the reply is not consulted for it.
    return IPLocationData{std::string(ip),           r.Text(ad, "nation"),      r.Text(ad, "nation_code"),
                          r.Text(ad, "province"),    r.Text(ad, "city"),        r.Text(result, "isp"),
                          r.Number(location, "lat"), r.Number(location, "lng"), "腾讯地图API"};
  });
  if (data && !refused) return refused;
  return data;
}

Result<IPLocationData> IPQueryService::QueryIpInfo(std::string_view ip) const {
  return Query(*this, "ipinfo", ip, "ipinfo", "查询失败: ", [](ReplyReader& r) {
    const json& root = r.root();
    // One field fills both Country and CountryCode, so Country may hold a bare code here.
    // QueryAllPlatforms compares with "CN" as well as "中国" for that case.
    std::string country = r.Text(root, "country");
    IPLocationData data{r.Text(root, "ip"),
                        country,
                        country,
                        r.Text(root, "region"),
                        r.Text(root, "city"),
                        r.Text(root, "org"),
                        0,
                        0,
                        "IPinfo"};
    std::string loc = r.Text(root, "loc");
    // "39.9,116.4" splits into latitude 39.9 and longitude 116.4. Text without a comma, or with
    // more than one, leaves both at 0 and is no error.
    if (size_t comma = loc.find(','); comma != std::string::npos && loc.find(',', comma + 1) == std::string::npos) {
      data.Latitude = parseFloat(std::string_view(loc).substr(0, comma));
      data.Longitude = parseFloat(std::string_view(loc).substr(comma + 1));
    }
    return data;
  });
}

Result<IPLocationData> IPQueryService::QueryIpApi(std::string_view ip) const {
  Status refused;
  auto data = Query(*this, "ipapi", ip, "ip-api", "查询失败: ", [&refused](ReplyReader& r) {
    const json& root = r.root();
    // An absent status reads as "" and counts as a refusal too.
    if (std::string status = r.Text(root, "status"); status != "success")
      refused = Status::Error("ip-api返回状态: " + status);
    return IPLocationData{r.Text(root, "query"),      r.Text(root, "country"), r.Text(root, "countryCode"),
                          r.Text(root, "regionName"), r.Text(root, "city"),    r.Text(root, "isp"),
                          r.Number(root, "lat"),      r.Number(root, "lon"),   "ip-api"};
  });
  if (data && !refused) return refused;
  return data;
}

std::vector<IPLocationData> IPQueryService::QueryAllPlatforms(std::string_view ip) const {
  using QueryFn = Result<IPLocationData> (IPQueryService::*)(std::string_view) const;
  // The order must match platformOrder by hand; only the length is tied to it. A name added there
  // without a method here would leave a null pointer at the end, and the loop would call through
  // it.
  static constexpr std::array<QueryFn, platformOrder.size()> kQueries{
      &IPQueryService::QueryIP9, &IPQueryService::QueryTencent, &IPQueryService::QueryIpInfo,
      &IPQueryService::QueryIpApi};
  std::vector<IPLocationData> answers;
  for (QueryFn query : kQueries) {
    auto answer = (this->*query)(ip);
    if (!answer) continue;  // a service that fails is simply not counted
    answers.push_back(std::move(*answer));
    // The stored answer is tested because *answer has just been moved from. If ip9 places the
    // address abroad, tencent fails and ipinfo says "CN", the loop ends with two answers and ipapi
    // is not asked.
    if (answers.back().Country == "中国" || answers.back().Country == "CN") break;
  }
  return answers;
}

IPQueryService NewIPQueryService(curl::Clock::time_point deadline, std::chrono::milliseconds perRequest) {
  // The table is built from the settings on each call, and the per-request limit goes into the
  // client while the deadline stays with the service.
  return IPQueryService(curl::NewClient(perRequest), deadline, platformsFromSettings(config::AppConfig().Settings));
}

}  // namespace cv::ipaddress
