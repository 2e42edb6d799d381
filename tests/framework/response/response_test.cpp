#include "framework/response/response.h"

#include <gtest/gtest.h>

namespace cv::response {

TEST(ResponseTest, EnvelopeKeepsCodeAndMsgAndSortsKeys) {
  EXPECT_EQ(NewSuccess().Body().dump(), R"({"code":200,"msg":"成功"})");
  EXPECT_EQ(NewError().SetMsg("坏了").Body().dump(), R"({"code":500,"msg":"坏了"})");

  auto r = NewSuccess();
  r.SetData("code", 1).SetData("msg", "x").SetDataMap({{"code", 2}, {"msg", "y"}, {"a", 1}});
  r.SetData("data", 1).SetData("data", 2);
  EXPECT_EQ(r.Body().dump(), R"({"a":1,"code":200,"data":2,"msg":"成功"})");

  auto page = NewSuccess().SetPageData(nlohmann::json::array(), 0);
  EXPECT_EQ(page.Body().dump(), R"({"code":200,"msg":"成功","rows":[],"total":0})");
}

}  // namespace cv::response
