#pragma once
// Where an address lies, with the browser and system of a User-Agent text.
#include <chrono>
#include <string>
#include <string_view>

#include "common/ipaddress/ip_location.h"

namespace cv::ipaddress {

struct LookupLimits {
  std::chrono::milliseconds perRequest{2500};  // each service's request
  std::chrono::milliseconds overall{8000};     // the whole lookup, every service together
};

// Never fails. Local and private addresses give Addr "内网地址" and text that is no
// address (or a loopback one) "未知地址", both without asking anyone. Others are asked of
// the configured services (IPQueryService::QueryAllPlatforms) within `limits`; the
// answers are merged (MergeResults) into Ip, Pro, ProCode, City and Addr; no answer gives
// "未知地址". Browser and Os come from `userAgent` in every case.
IpAddress GetAddress(std::string_view ip, std::string_view userAgent, LookupLimits limits = {});

// Country (unless empty or "中国"), province and city joined without separator;
// "未知地址" when all are empty.
std::string formatAddress(std::string_view province, std::string_view city, std::string_view country);

}  // namespace cv::ipaddress
