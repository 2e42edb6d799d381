#pragma once
// The two clearing routes under "/api/database/clear"; both answer the envelope.
namespace cv::http {
class Context;
}

namespace cv::controller::database {

class DataClearController {
 public:
  // POST the 22 flags: "数据清除成功". Errors: "参数错误：" + the reading error, the clear's.
  void ClearData(http::Context& ctx) const;
  // POST {"startDate", "endDate", six flags}: "按时间段数据清除成功". Errors as above.
  void ClearDataByDate(http::Context& ctx) const;
};

}  // namespace cv::controller::database
