/*
 * Answers the four settings requests, each through a fresh settings service or, for a picture, the
 * shared image store. A handler returns as soon as a step fails, with the failure as its reply, so
 * the log row and the success reply come only after the work is done. The handlers keep no state
 * between requests.
 */
#include "app/controller/system/setting_controller.h"

#include <nlohmann/json.hpp>

#include "app/controller/operation_log.h"
#include "app/controller/replies.h"
#include "app/service/system/setting_service.h"
#include "app/service/system/user_service_avatar.h"
#include "common/upload/upload.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::system {

using service::system::NewSystemSettingService;

void SystemSettingController::GetInfo(http::Context& ctx) const {
  auto info = NewSystemSettingService().GetInfo();
  if (!info) return Fail(ctx, "获取系统设置失败：" + info.error());
  response::NewSuccess().SetData("data", *info).Json(ctx);
}

void SystemSettingController::Save(http::Context& ctx) const {
  dto::system::SaveRequest request;
  if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, "参数错误：" + s.message());
  if (auto s = NewSystemSettingService().Save(request); !s) return Fail(ctx, s.message());
  LogOperation(ctx, "修改保存其它参数设置", service::system::kBusinessUpdate);
  response::NewSuccess().SetMsg("系统设置保存成功").Json(ctx);
}

void SystemSettingController::UploadBackgroundImage(http::Context& ctx) const {
  auto part = ctx.FormFile("file");
  if (!part) return Fail(ctx, part.error());
  // "image/jpg" is no registered media type, but some clients send it for JPEG files, so it stands
  // beside "image/jpeg".
  auto saved = service::system::StoreUploadedImage("background", {"image/jpeg", "image/png", "image/jpg"},
                                                   {part->fileName, 0, part->contentType, std::string(part->content)});
  if (!saved) return Fail(ctx, saved.error());
  // The parts are joined as they are: UrlPath "a/b/" and FileName "c.png" give "/a/b/c.png", so
  // UrlPath must bring its own closing slash.
  response::NewSuccess().SetData("imgUrl", "/" + saved->UrlPath + saved->FileName).Json(ctx);
}

void SystemSettingController::ClearBackgroundImage(http::Context& ctx) const {
  if (auto s = NewSystemSettingService().ClearBackgroundImage(); !s)
    return Fail(ctx, "清除背景图片失败：" + s.message());
  response::NewSuccess().SetMsg("背景图片已清除").Json(ctx);
}

}  // namespace cv::controller::system
