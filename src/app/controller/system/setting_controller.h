#pragma once
// The settings endpoints under "/system/setting".
namespace cv::http {
class Context;
}

namespace cv::controller::system {

struct SystemSettingController {
  // GET "/system/setting/info": "data", the settings and the sizes of both logs.
  void GetInfo(http::Context& ctx) const;
  // POST "/system/setting/save": stores the seventeen settings; logged.
  void Save(http::Context& ctx) const;
  // POST "/system/setting/uploadBackground": stores a picture; "imgUrl" is its address.
  // The settings row is not touched: the page saves the address.
  void UploadBackgroundImage(http::Context& ctx) const;
  // POST "/system/setting/clearBackground": empties the address and deletes the picture.
  void ClearBackgroundImage(http::Context& ctx) const;
};

}  // namespace cv::controller::system
