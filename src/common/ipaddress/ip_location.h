#pragma once
// What the IP-location services answer, and what a lookup hands back.
#include <string>

namespace cv::ipaddress {

// One service's answer.
struct IPLocationData {
  std::string Ip;
  std::string Country;
  std::string CountryCode;
  std::string Province;
  std::string City;
  std::string Isp;
  double Latitude = 0;
  double Longitude = 0;
  std::string Source;  // which service answered
};

// The result of a lookup; CityCode, Region and RegionCode stay empty.
struct IpAddress {
  std::string Ip;
  std::string Pro;
  std::string ProCode;
  std::string City;
  std::string CityCode;
  std::string Region;
  std::string RegionCode;
  std::string Addr;
  std::string Browser;
  std::string Os;
};

}  // namespace cv::ipaddress
