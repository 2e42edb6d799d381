#pragma once
// The endpoints of the custom-field labels under "/baseset/customField". The relabel and
// the reset log one operation-log row each after their commit.
namespace cv::http {
class Context;
}

namespace cv::controller::baseset {

struct CustomFieldController {
  // GET "/baseset/customField/list" and ".../listCustomFieldNoPermission": "data" = every
  // label row, by id.
  void List(http::Context& ctx) const;
  // PUT "/baseset/customField" {id, newName}: the field's label and its display name in
  // every column layout; "修改失败，字段不存在" for an id without a row.
  void Update(http::Context& ctx) const;
  // PUT "/baseset/customField/resetAll/all": every label and layout name back to default.
  void ResetAll(http::Context& ctx) const;
};

}  // namespace cv::controller::baseset
