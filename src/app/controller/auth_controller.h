#pragma once
// Logging in and out, and what the page learns about the logged-in user.
#include <string>
#include <string_view>

namespace cv::http {
class Context;
}

namespace cv::controller {

struct AuthController {
  // POST "/login": checks the user and password, makes the user the logged-in one and
  // answers "token". Refusals: 400 unreadable body, 500 "用户不存在或被禁用" (unknown or
  // disabled, alike), 500 "密码错误".
  void Login(http::Context& ctx) const;
  // GET "/getInfo": "user" (details with the enabled roles), "roles" (role keys) and
  // "permissions" of the logged-in user.
  void GetInfo(http::Context& ctx) const;
  // GET "/getRouters": "data", the router entries of the logged-in user's menus.
  void GetRouters(http::Context& ctx) const;
  // POST "/logout": nobody is logged in afterwards; always success.
  void Logout(http::Context& ctx) const;
};

struct UserAgentNames {
  std::string os;       // "Windows", "Mac OS", "Linux", "Android", "iOS" or "未知"
  std::string browser;  // "Edge", "Chrome", "Firefox", "Safari", "Opera" or "未知"
};

// The operating system and browser a User-Agent names (case-sensitive; first rule wins).
UserAgentNames parseUserAgent(std::string_view userAgent);

}  // namespace cv::controller
