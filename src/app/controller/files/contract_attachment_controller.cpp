// The attachment endpoints of ContractController.

#include <nlohmann/json.hpp>

#include "app/controller/files/contract_controller.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/service/files/contract_attachment_files.h"
#include "app/service/files/contract_attachment_upload.h"
#include "app/service/files/contract_service.h"
#include "common/utils/base64.h"
#include "framework/http/context.h"
#include "framework/response/response.h"
#include "framework/trim_space.h"

namespace cv::controller::files {

using service::files::NewContractService;

void ContractController::GetContractAttachments(http::Context& ctx) const {
  // An id that is no decimal integer becomes 0, which no row has, so the lookup runs with it
  // instead of the request being refused here.
  auto rows = NewContractService().GetContractAttachmentsByContractId(PathId(ctx.Param("contractId")));
  if (!rows) return Fail(ctx, rows.error());
  response::NewSuccess().SetData("data", dal::ToJson(*rows)).Json(ctx);
}

void ContractController::DeleteContractAttachment(http::Context& ctx) const {
  auto service = NewContractService();
  auto row = service.DeleteContractAttachmentById(PathId(ctx.Param("id")));
  if (!row) return Fail(ctx, row.error());
  // Comes after the row is deleted, because a row that still names the path would keep the file in
  // place. The deleted row's FilePath is the only candidate handed over.
  service::files::RemoveUnusedAttachmentFiles(service.DB, {row->FilePath});
  response::NewSuccess().Json(ctx);
}

// The JSON form of an upload: the file name and the content after any data-URL prefix,
// decoded.
static Status ReadJsonUpload(const http::Context& ctx, std::string& fileName, std::string& content) {
  auto body = ctx.JSONBody();
  auto unreadable = [](const std::string& why) { return Status::Error("上传失败：无法解析请求(" + why + ")"); };
  if (!body) return unreadable(body.error());
  if (!body->is_object()) return unreadable("应为 JSON 对象");
  // A missing or null key leaves its string empty and is no error at this point; a value of
  // another type is refused with the key in the message.
  for (auto [key, out] : {std::pair{"fileName", &fileName}, {"content", &content}}) {
    auto it = body->find(key);
    if (it == body->end() || it->is_null()) continue;
    if (!it->is_string()) return unreadable(std::string(key) + ": 应为文本");
    *out = it->get<std::string>();
  }
  std::string_view text = content;
  // Base64 text has no comma, so cutting at the first one loses no content:
  // "data:image/png;base64,QUJD" leaves "QUJD", and text without a comma is decoded whole.
  if (auto comma = text.find(','); comma != std::string_view::npos) text.remove_prefix(comma + 1);
  auto decoded = utils::DecodeBase64(TrimSpace(text));
  if (!decoded) return Status::Error("上传失败：文件内容解码失败");
  // `text` is a view into `content`, so the decoded bytes may replace it only once decoding is
  // done.
  content = std::move(*decoded);
  return Status::Ok();
}

// Both request forms end in one file name and one view of the bytes, so storing and replying are
// shared after the branch.
void ContractController::UploadContractAttachment(http::Context& ctx) const {
  // Declared outside the branches because `content` may view `decoded` until the upload has been
  // stored.
  std::string fileName, decoded;
  std::string_view content;  // a multipart upload is stored from the request body itself
  if (ctx.ContentType().starts_with("multipart/")) {
    auto file = ctx.FormFile("file");
    if (!file) return Fail(ctx, file.error());
    fileName = file->fileName;
    content = file->content;
  } else {
    if (auto s = ReadJsonUpload(ctx, fileName, decoded); !s) return Fail(ctx, s.message());
    content = decoded;
  }
  auto url = service::files::StoreContractUpload(fileName, content);
  if (!url) return Fail(ctx, url.error());
  response::NewSuccess().SetData("url", *url).SetData("fileName", fileName).Json(ctx);
}

}  // namespace cv::controller::files
