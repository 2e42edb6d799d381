#pragma once
// The assembled engine over a fresh copy of the shipped database, with helpers to log in
// and to make users and roles. Resets the process-wide login and database around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/service/system/logininfor_writes.h"
#include "app/token/session.h"
#include "common/password/password.h"
#include "config/config.h"
#include "framework/dal/database.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"
#include "support/temp_dir.h"

namespace cv::testing {

class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::InitConfigAt(dir_.path().string());
    ASSERT_TRUE(dal::AppDB().Open(dir_.CopySeedDb()).ok());
    token::ClearSession();
    app::BuildEngine(engine_);
  }

  void TearDown() override {
    service::system::DrainLoginLogWrites();
    token::ClearSession();
    dal::AppDB().Close();
  }

  // One request with the current token (when there is one) and the given headers. A file
  // body is read into `body` and removed, as a transport would send and remove it.
  http::Response Call(const std::string& method, const std::string& target, const std::string& body = "",
                      std::vector<http::Header> headers = {}) {
    if (!token_.empty()) headers.push_back({"Authorization", "Bearer " + token_});
    if (!body.empty() && (body.front() == '{' || body.front() == '['))
      headers.push_back({"Content-Type", "application/json"});
    auto reply = engine_.Handle(http::testing::MakeRequest(method, target, body, std::move(headers)));
    if (!reply.bodyFile.empty()) {
      std::ifstream in(reply.bodyFile, std::ios::binary);
      reply.body.assign(std::istreambuf_iterator<char>(in), {});
      if (reply.deleteFileAfter) std::filesystem::remove(reply.bodyFile);
      reply.bodyFile.clear();
    }
    return reply;
  }

  // The reply body as JSON (a null value when it is not JSON).
  nlohmann::json CallJson(const std::string& method, const std::string& target, const std::string& body = "",
                          std::vector<http::Header> headers = {}) {
    return nlohmann::json::parse(Call(method, target, body, std::move(headers)).body, nullptr, false);
  }

  // POST "/api/login"; keeps and returns the token of a successful login.
  nlohmann::json LoginAs(const std::string& userName, const std::string& password,
                         std::vector<http::Header> headers = {}) {
    nlohmann::json body = {{"username", userName}, {"password", password}, {"code", ""}, {"uuid", ""}};
    auto reply = nlohmann::json::parse(
        engine_
            .Handle(http::testing::MakeRequest("POST", "/api/login", body.dump(),
                                               [&] {
                                                 headers.push_back({"Content-Type", "application/json"});
                                                 return headers;
                                               }()))
            .body,
        nullptr, false);
    if (reply.value("code", 0) == 200) token_ = reply.value("token", "");
    return reply;
  }

  void LoginAsAdmin() { ASSERT_EQ(LoginAs("admin", "admin123").value("code", 0), 200); }

  // Runs one statement on the test's database.
  static void Exec(const std::string& sql, const std::vector<dal::Value>& args = {}) {
    auto r = dal::AppDB().Run([&](dal::Conn& c) { return c.Exec(sql, args); });
    ASSERT_TRUE(r.ok()) << sql << ": " << r.error();
  }

  // The first column of the first row, as an integer.
  static int64_t Number(const std::string& sql, const std::vector<dal::Value>& args = {}) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql, args); });
    auto n = v.ok() ? std::get_if<int64_t>(&*v) : nullptr;
    return n ? *n : -1;
  }

  // A role with these menus; returns its id.
  static int64_t MakeRole(const std::string& name, const std::vector<int64_t>& menuIds,
                          const std::string& status = "0") {
    Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES (?, 9, ?)", {name, status});
    int64_t roleId = Number("SELECT max(role_id) FROM sys_role");
    for (int64_t menuId : menuIds) Exec("INSERT INTO sys_role_menu (role_id, menu_id) VALUES (?, ?)", {roleId, menuId});
    return roleId;
  }

  // An enabled user holding these roles, whose password is "secret12"; returns its id.
  static int64_t MakeUser(const std::string& name, const std::vector<int64_t>& roleIds) {
    static const std::string hash = password::Generate("secret12");
    Exec("INSERT INTO sys_user (user_name, nick_name, password, status) VALUES (?, ?, ?, '0')",
         {name, name + "昵称", hash});
    int64_t userId = Number("SELECT max(user_id) FROM sys_user");
    for (int64_t roleId : roleIds) Exec("INSERT INTO sys_user_role (user_id, role_id) VALUES (?, ?)", {userId, roleId});
    return userId;
  }

  TempDir dir_;
  http::Engine engine_;
  std::string token_;
};

}  // namespace cv::testing
