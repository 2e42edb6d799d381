/*
 * Checks the login session that the process holds in one shared place: SetLogin stores a user with
 * a fresh token, GetSession and GetAuhtUser read it, and DeleteToken or ClearSession empties it.
 * SameToken is checked apart from it, on plain texts.
 */
#include "app/token/session.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/token/login_token.h"

namespace cv::token {
namespace {

class SessionTest : public ::testing::Test {
 protected:
  // The record outlives a test, so without this a later one would not start from the empty session
  // it expects.
  void TearDown() override { ClearSession(); }

  static dto::system::UserTokenResponse User(int64_t id, const std::string& name) {
    dto::system::UserTokenResponse user;
    user.UserId = id;
    user.UserName = name;
    user.Password = "$2b$10$hash";
    user.Status = "0";
    return user;
  }
};

TEST_F(SessionTest, EachLoginMakesANewTokenAndReplacesTheRecord) {
  // With no login, GetSession gives an empty value, whereas GetAuhtUser gives a failed result.
  EXPECT_FALSE(GetSession());
  EXPECT_FALSE(GetAuhtUser().ok());

  auto first = SetLogin(User(2, "li"));
  auto second = SetLogin(User(3, "wang"));
  ASSERT_TRUE(first.ok() && second.ok());
  const std::regex hex64("[0-9a-f]{64}");
  EXPECT_TRUE(std::regex_match(*first, hex64)) << *first;
  EXPECT_TRUE(std::regex_match(*second, hex64)) << *second;
  EXPECT_NE(*first, *second);

  auto session = GetAuhtUser();
  ASSERT_TRUE(session.ok());
  EXPECT_EQ(session->UserName, "wang");
  EXPECT_EQ(session->Token, *second);
  EXPECT_FALSE(session->ExpireTime.IsZero());

  DeleteToken();
  EXPECT_FALSE(GetSession());
}

TEST_F(SessionTest, ReadersGetACopy) {
  ASSERT_TRUE(SetLogin(User(2, "li")).ok());
  auto copy = GetSession();
  copy->UserName = "changed";
  copy->Token.clear();
  EXPECT_EQ(GetSession()->UserName, "li");
  EXPECT_FALSE(GetSession()->Token.empty());
}

TEST(LoginTokenTest, SameTokenComparesWholeTexts) {
  EXPECT_TRUE(SameToken("Bearer abc", "Bearer abc"));
  EXPECT_FALSE(SameToken("Bearer abd", "Bearer abc"));
  EXPECT_FALSE(SameToken("Bearer ab", "Bearer abc"));
  EXPECT_FALSE(SameToken("", "Bearer abc"));
}

}  // namespace
}  // namespace cv::token
