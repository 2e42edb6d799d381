/*
 * Builds an IpAddress from an address text and a User-Agent. Browser, system and the asked address
 * are filled in first, so the early returns carry them too. The services are asked only when the
 * text parses and is not local, and formatAddress turns their merged answer into the display text.
 */
#include "common/ipaddress/get_address.h"

#include "common/ipaddress/ip_kind.h"
#include "common/ipaddress/ip_query_service.h"
#include "common/ipaddress/merge_results.h"
#include "common/ipaddress/user_agent.h"

namespace cv::ipaddress {

std::string formatAddress(std::string_view province, std::string_view city, std::string_view country) {
  std::string address;
  // Province "广东省" and city "深圳市" with country "中国" give "广东省深圳市"; another country's name would
  // stand in front.
  if (!country.empty() && country != "中国") address += country;
  address += province;
  address += city;
  return address.empty() ? "未知地址" : address;
}

IpAddress GetAddress(std::string_view ip, std::string_view userAgent, LookupLimits limits) {
  IpAddress address;
  auto names = parseUserAgent(userAgent);
  address.Browser = std::move(names.browser);
  address.Os = std::move(names.os);
  address.Ip = std::string(ip);

  // "localhost" needs its own comparison because isPrivateIP answers false for text that does not
  // parse.
  if (ip == "127.0.0.1" || ip == "::1" || ip == "localhost" || isPrivateIP(ip)) {
    address.Addr = "内网地址";
    return address;
  }
  // The text is later put into a URL as it stands, so nothing unparsable may get past this point.
  if (!isValidIP(ip) || isLoopbackIP(ip)) {
    address.Addr = "未知地址";
    return address;
  }

  // One deadline for the whole lookup: later services get what is left of it.
  auto service = NewIPQueryService(curl::Clock::now() + limits.overall, limits.perRequest);
  // With the default limits, three services that each use up their 2500 ms leave 500 ms of the
  // 8000 for a fourth.
  auto merged = MergeResults(service.QueryAllPlatforms(ip));
  if (!merged) {
    address.Addr = "未知地址";
    return address;
  }
  if (!merged->Ip.empty()) address.Ip = merged->Ip;  // an answer without it still names the asked one
  address.Pro = merged->Province;
  address.ProCode = merged->CountryCode;
  address.City = merged->City;
  address.Addr = formatAddress(merged->Province, merged->City, merged->Country);
  return address;
}

}  // namespace cv::ipaddress
