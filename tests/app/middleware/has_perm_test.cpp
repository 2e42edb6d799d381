/*
 * Checks which logged-in users HasPerm lets through to a handler. The fixture puts three routes on
 * an engine of its own, tests log in as users with chosen menus, and the reply body tells whether
 * the handler ran or the request was refused.
 */
#include "app/middleware/has_perm.h"

#include "app/api_fixture.h"
#include "framework/http/context.h"

namespace cv::middleware {
namespace {

// Routes of a bare engine behind HasPerm, each answering "ran".
class HasPermTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    auto ran = [](http::Context& ctx) { ctx.Data(200, "text/plain", "ran"); };
    bare_.POST("/checked", HasPerm({"system:user:export"}), ran);
    bare_.POST("/exempt", HasPerm({"system:user:export"}, Templates::kExempt), ran);
    bare_.POST("/either", HasPerm({"files:contract:add", "files:contract:addcopy"}), ran);
  }

  std::string Post(const std::string& path, const std::string& form = "") {
    // No Authorization header is sent; on this engine HasPerm has to learn the user from the login
    // made before.
    return bare_
        .Handle(http::testing::MakeRequest("POST", path, form, {{"Content-Type", "application/x-www-form-urlencoded"}}))
        .body;
  }

  void LoginAsNew(const std::vector<int64_t>& menus) {
    // Static, so a second call within one test gets a new user and role name.
    static int n = 0;
    std::string name = "user" + std::to_string(++n);
    MakeUser(name, {MakeRole(name + "的角色", menus)});
    ASSERT_EQ(LoginAs(name, "secret12")["code"], 200);
  }

  http::Engine bare_;
  const std::string refused_ = R"({"code":601,"msg":"权限不足"})";
};

TEST_F(HasPermTest, UserOnePassesWithoutAnyGrant) {
  // With its role links gone, user 1 can pass only because of who it is.
  Exec("DELETE FROM sys_user_role WHERE user_id = 1");
  LoginAsAdmin();
  for (const char* path : {"/checked", "/exempt", "/either"}) EXPECT_EQ(Post(path), "ran") << path;
}

TEST_F(HasPermTest, OthersPassWithAnyOneOfTheStrings) {
  LoginAsNew({});
  EXPECT_EQ(Post("/checked"), refused_);
  EXPECT_EQ(Post("/either"), refused_);
  LoginAsNew({10103});  // "files:contract:addcopy" only
  EXPECT_EQ(Post("/either"), "ran");
  LoginAsNew({10102});  // "files:contract:add" only
  EXPECT_EQ(Post("/either"), "ran");
}

TEST_F(HasPermTest, TheTemplateExemptionIsOptIn) {
  LoginAsNew({});
  EXPECT_EQ(Post("/exempt", "isTemplate=true"), "ran");
  // Only the exact value "true" exempts a request; "1" counts as no template.
  EXPECT_EQ(Post("/exempt", "isTemplate=1"), refused_);
  EXPECT_EQ(Post("/exempt"), refused_);
  EXPECT_EQ(Post("/checked", "isTemplate=true"), refused_);
}

}  // namespace
}  // namespace cv::middleware
