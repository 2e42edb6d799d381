#pragma once
// The compiled-in configuration. Filled once by InitConfig before anything else runs and
// only read afterwards, so it needs no lock.
#include <string>

namespace cv::config {

struct CvsoftSection {
  std::string Name = "corvana";
  std::string Version = "1.0.0";
  std::string Copyright;
  std::string Domain;
  bool SSL = false;
  std::string UpFilesPath = "upFiles";
  std::string TempPicPath = "tempPic";
};

struct ServerSection {
  std::string Mode = "release";
};

struct SqliteSection {
  std::string Path = "cvcontract.db";
};

// Values that are settings rather than code (addresses and key of the IP-location
// services, the initial password of imported users). InitConfig reads them from the
// settings file beside the database (config/settings_file.h); these are the built-in
// values the shipped file also holds. Each host is a base URL with its scheme, so that
// a service can be pointed elsewhere (tests point them at a local server).
struct SettingsSection {
  std::string Ip9Host = "https://ip9.com.cn";
  std::string TencentHost = "https://apis.map.qq.com";
  std::string IpinfoHost = "https://ipinfo.io";
  std::string IpapiHost = "http://ip-api.com";
  std::string TencentKey = "M7WPH-TRKCV-9XNVD-JSOAL-WQBUT-HPY3R";
  std::string TencentReferer = "https://lbs.qq.com";
  std::string InitialUserPassword = "580917";
  // The dashboard's weather: the public address services (URLs joined by ","; the first
  // answers JSON with ip, city and loc), the geocoding and the free forecast service. The
  // commercial service serves only when its host and private key are set as well.
  std::string WeatherIpHosts =
      "https://ipinfo.io/json,https://api.ipify.org?format=json,https://api64.ipify.org?format=json,"
      "https://ifconfig.co/json,https://api.my-ip.io/v2/ip.json";
  std::string GeocodingHost = "https://geocoding-api.open-meteo.com";
  std::string ForecastHost = "https://api.open-meteo.com";
  std::string WeatherApiHost;
  std::string WeatherApiKey = "Q7TRZ2LN5B";
  std::string WeatherProjectId = "8PDW3YCJ6F";
  std::string WeatherPrivateKey;

  bool operator==(const SettingsSection&) const = default;
};

struct Config {
  CvsoftSection Cvsoft;
  ServerSection Server;
  SqliteSection Sqlite;
  SettingsSection Settings;
};

// The built-in values, with relative paths.
Config defaultConfig();

// The one configuration; valid after InitConfig.
const Config& AppConfig();

// Resolves the base directory, makes Path, UpFilesPath and TempPicPath absolute and clean,
// reads the settings file beside the database (missing or unreadable: the built-in
// settings, and one line on stderr), and creates the upload and temporary folders
// (failures there are ignored: later writes into them report their own errors).
void InitConfig();

// As InitConfig, but against the given base directory (tests, and the program's start-up
// when it already knows where it runs).
void InitConfigAt(const std::string& baseDir);

// The base directory: the program's folder if it holds cvcontract.db, else the working
// directory if it does, else the program's folder, else the working directory, else ".".
std::string resolveBaseDir();

// Empty stays empty; an absolute path is cleaned; a relative one has backslashes turned
// into slashes, is joined to the base directory and cleaned.
std::string resolvePath(const std::string& path);

}  // namespace cv::config
