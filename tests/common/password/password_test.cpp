/*
 * Checks the bcrypt wrapper from both ends: hashes it makes itself, and fixed hashes from other
 * tools. Generate reports a refused password by returning an empty string, and Verify answers
 * false for a bad password and for a bad hash alike.
 */
#include "common/password/password.h"

#include <gtest/gtest.h>

#include <string>

namespace cv::password {

TEST(PasswordTest, GenerateMakesACost10HashThatVerifies) {
  std::string hash = Generate("admin123");
  ASSERT_EQ(hash.size(), 60u);
  EXPECT_EQ(hash.substr(0, 7), "$2b$10$");
  EXPECT_TRUE(Verify("admin123", hash));
  EXPECT_FALSE(Verify("admin124", hash));
  EXPECT_FALSE(Verify("", hash));
  EXPECT_NE(Generate("admin123"), hash);  // a fresh salt each time

  std::string empty_password = Generate("");
  ASSERT_FALSE(empty_password.empty());
  EXPECT_TRUE(Verify("", empty_password));
}

TEST(PasswordTest, VerifiesHashesMadeByOtherTools) {
  // bcryptjs ($2a$) and htpasswd -B ($2y$).
  EXPECT_TRUE(Verify("huaiyu-合同-2024", "$2a$10$1Qas6ygOkXbRgYkcJ9EGz.tJGHrqKVqIeoPiafNa.MzUJiVtjQs7O"));
  EXPECT_FALSE(Verify("huaiyu-合同-2023", "$2a$10$1Qas6ygOkXbRgYkcJ9EGz.tJGHrqKVqIeoPiafNa.MzUJiVtjQs7O"));
  EXPECT_TRUE(Verify("admin123", "$2y$10$lTdE2FveYPfYJsS.fEQS4.lkkTLbP0pwUM6p/es8tTpJgob6vDdF6"));
}

TEST(PasswordTest, MalformedOrEmptyHashesNeverVerify) {
  const std::string good = "$2y$10$lTdE2FveYPfYJsS.fEQS4.lkkTLbP0pwUM6p/es8tTpJgob6vDdF6";
  // The entries built with a replaced prefix or character still have 60 characters, so a length
  // check alone would not reject them. A cost of 03 is below bcrypt's minimum of 4, and ! is
  // outside the alphabet of the salt.
  const std::string malformed[] = {
      std::string(),
      std::string("admin123"),
      good.substr(0, 59),
      good + "x",
      "$2x$" + good.substr(4),  // the old buggy variant is not accepted
      "$1$" + good.substr(3),
      "$2y$1a$" + good.substr(7),
      "$2y$03$" + good.substr(7),
      good.substr(0, 20) + "!" + good.substr(21),
  };
  for (const std::string& hash : malformed) {
    EXPECT_FALSE(Verify("admin123", hash)) << hash;
  }
}

TEST(PasswordTest, RefusesPasswordsBcryptWouldCut) {
  const std::string longest(72, 'p');
  const std::string too_long = longest + "q";
  EXPECT_TRUE(IsAcceptableLength(longest));
  EXPECT_FALSE(IsAcceptableLength(too_long));
  // The explicit length of 5 keeps the zero byte inside the string; built from the bare literal it
  // would be just "ab".
  EXPECT_FALSE(IsAcceptableLength(std::string("ab\0cd", 5)));

  EXPECT_EQ(Generate(too_long), "");
  EXPECT_EQ(Generate(std::string("ab\0cd", 5)), "");
  // Hashed whole at 72 bytes; a longer password sharing those bytes is not let in.
  std::string hash = Generate(longest);
  ASSERT_FALSE(hash.empty());
  EXPECT_TRUE(Verify(longest, hash));
  EXPECT_FALSE(Verify(too_long, hash));
  // Read as a C string this password ends at "ab", so it would match the hash if Verify did not
  // refuse it.
  EXPECT_FALSE(Verify(std::string("ab\0cd", 5), Generate("ab")));
}

}  // namespace cv::password
