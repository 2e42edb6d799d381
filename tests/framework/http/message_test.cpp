/*
 * Checks that looking up and replacing headers ignores case in both requests and responses.
 */
#include "framework/http/message.h"

#include <gtest/gtest.h>

namespace cv::http {

TEST(MessageTest, HeadersAreFoundAndReplacedWithoutRegardToCase) {
  Response r;
  r.headers = {{"Content-Type", "a"}, {"X", "1"}, {"content-type", "b"}};
  // Both spellings of Content-Type collapse into one entry, so three headers become two.
  r.SetHeader("CONTENT-TYPE", "c");
  ASSERT_EQ(r.headers.size(), 2u);
  EXPECT_EQ(r.HeaderValue("content-type"), "c");

  Request q;
  q.headers = {{"Authorization", "Bearer x"}};
  EXPECT_EQ(q.HeaderValue("authorization"), "Bearer x");
  EXPECT_EQ(q.HeaderValue("missing"), "");
}

}  // namespace cv::http
