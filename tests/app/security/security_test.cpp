#include "app/security/security.h"

#include "app/api_fixture.h"
#include "framework/http/context.h"

namespace cv::security {
namespace {

using SecurityTest = testing::ApiTest;

// The functions ignore their context; any request's will do.
struct AnyContext {
  http::Request request = http::testing::MakeRequest("GET", "/");
  http::Response response;
  http::Context ctx{request, response, "/", nullptr, {}, {}};
};

TEST_F(SecurityTest, AnswersForWhoeverLoggedInLast) {
  AnyContext any;
  EXPECT_EQ(GetAuthUserId(any.ctx), 0);
  EXPECT_EQ(GetAuthUserName(any.ctx), "");
  EXPECT_FALSE(GetAuthUser(any.ctx));

  int64_t li = MakeUser("li", {});
  LoginAsAdmin();
  ASSERT_EQ(LoginAs("li", "secret12").value("code", 0), 200);
  EXPECT_EQ(GetAuthUserId(any.ctx), li);
  EXPECT_EQ(GetAuthUserName(any.ctx), "li");
  EXPECT_EQ(GetAuthUser(any.ctx)->NickName, "li昵称");

  ASSERT_EQ(CallJson("POST", "/api/logout").value("code", 0), 200);
  EXPECT_EQ(GetAuthUserName(any.ctx), "");
}

TEST_F(SecurityTest, HasPermAsksTheTablesForEveryUser) {
  // User 1 holds the strings its role grants, and nothing by its id alone.
  EXPECT_TRUE(HasPerm(1, {"system:user:list"}));
  EXPECT_FALSE(HasPerm(1, {"*:*:*"}));
  Exec("DELETE FROM sys_user_role WHERE user_id = 1");
  EXPECT_FALSE(HasPerm(1, {"system:user:list"}));
  EXPECT_FALSE(HasPerm(1, {}));
}

}  // namespace
}  // namespace cv::security
