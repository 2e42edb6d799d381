#pragma once
// The contract endpoints under "/files/contract".

namespace cv::http {
class Context;
}

namespace cv::controller::files {

struct ContractController {
  // GET "/files/contract/list": a page of contracts under the filters.
  void List(http::Context& ctx) const;
};

}  // namespace cv::controller::files
