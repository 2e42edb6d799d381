#pragma once
// The settings file: secrets and outside-service addresses kept beside the database
// rather than in code. It is one JSON object of texts; the shipped file holds the
// built-in values:
//   "ip9Host", "tencentHost", "ipinfoHost", "ipapiHost"  base URLs with scheme
//                                                        ("https://ip9.com.cn"); empty
//                                                        leaves that service out
//   "tencentKey"           the map service's key; empty leaves that service out
//   "tencentReferer"       the Referer the map service's key is bound to
//   "initialUserPassword"  the password of users created by the workbook import
//   "weatherIpHosts"       the dashboard's public address services, URLs joined by ","
//   "geocodingHost", "forecastHost"  the free geocoding and forecast services
//   "weatherApiHost", "weatherApiKey", "weatherProjectId", "weatherPrivateKey"  the
//                          commercial weather service; used only with host and key set
// A key that is absent keeps its built-in value; other keys are ignored.
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::config {

struct SettingsSection;

// The settings file's name; InitConfig looks for it in the database's folder.
inline constexpr std::string_view kSettingsFileName = "cvcontract.settings.json";

// Reads the file at `path` over `settings`: each known key present replaces its value.
// A missing or unreadable file, text that is not a JSON object, or a known key whose value
// is not text is an error, and `settings` is left unchanged. Error texts never quote the
// file's content (it holds the services' keys).
Status ReadSettingsFile(const std::string& path, SettingsSection& settings);

// ReadSettingsFile; on an error writes one line to stderr naming the file and the reason,
// and the values in `settings` stand.
void LoadSettingsFile(const std::string& path, SettingsSection& settings);

}  // namespace cv::config
