/*
 * Reads a JSON object of texts over the current settings, driven by a table that pairs each key
 * with the member it fills. ReadSettingsFile reports a failure as a status and replaces the
 * settings once the whole file is accepted. LoadSettingsFile turns that failure into a line on
 * stderr, so start-up goes on with the values it had.
 */
#include "config/settings_file.h"

#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "config/config.h"

namespace cv::config {

namespace {

using Member = std::string SettingsSection::*;

// A new setting needs a row here and a higher count; a count above the number of rows would add
// entries with a null member pointer.
constexpr std::array<std::pair<std::string_view, Member>, 14> kKeys{{
    {"ip9Host", &SettingsSection::Ip9Host},
    {"tencentHost", &SettingsSection::TencentHost},
    {"ipinfoHost", &SettingsSection::IpinfoHost},
    {"ipapiHost", &SettingsSection::IpapiHost},
    {"tencentKey", &SettingsSection::TencentKey},
    {"tencentReferer", &SettingsSection::TencentReferer},
    {"initialUserPassword", &SettingsSection::InitialUserPassword},
    {"weatherIpHosts", &SettingsSection::WeatherIpHosts},
    {"geocodingHost", &SettingsSection::GeocodingHost},
    {"forecastHost", &SettingsSection::ForecastHost},
    {"weatherApiHost", &SettingsSection::WeatherApiHost},
    {"weatherApiKey", &SettingsSection::WeatherApiKey},
    {"weatherProjectId", &SettingsSection::WeatherProjectId},
    {"weatherPrivateKey", &SettingsSection::WeatherPrivateKey},
}};

}  // namespace

Status ReadSettingsFile(const std::string& path, SettingsSection& settings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Error("无法打开文件");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Status::Error("读取文件失败");

  // The parser's own messages may quote the text around a fault, so only the place is told.
  nlohmann::json file;
  try {
    file = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    return Status::Error("不是有效的 JSON（第 " + std::to_string(e.byte) + " 个字节处有误）");
  }
  if (!file.is_object()) return Status::Error("内容应为一个 JSON 对象");

  // Works on a copy, so a wrong type at a later key does not leave earlier keys already replaced.
  SettingsSection read = settings;
  for (const auto& [key, member] : kKeys) {
    auto it = file.find(key);
    if (it == file.end()) continue;
    // get would throw on a number or null, so the type is tested first; a value made of digits
    // still needs its quotes.
    if (!it->is_string()) return Status::Error("设置项 " + std::string(key) + " 应为文本");
    read.*member = it->get<std::string>();
  }
  settings = std::move(read);
  return Status::Ok();
}

void LoadSettingsFile(const std::string& path, SettingsSection& settings) {
  if (auto status = ReadSettingsFile(path, settings); !status)
    std::cerr << "读取设置文件 " << path << " 失败，使用内置设置：" << status.message() << std::endl;
}

}  // namespace cv::config
