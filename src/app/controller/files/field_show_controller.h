#pragma once
// The column-layout endpoints under "/files/custom". A rename and a restore write an
// operation-log row after the commit; reads and the reorder write none.

namespace cv::http {
class Context;
}

namespace cv::controller::files {

struct FieldShowController {
  // GET "/files/custom/list" and "/files/custom/listCustomNoPermission": "data" = the
  // rows of layout "tName" (every layout when empty) by position.
  void List(http::Context& ctx) const;
  // GET "/files/custom/:customId": "data" = one row (an empty record when none).
  void Detail(http::Context& ctx) const;
  // PUT "/files/custom": a row's display settings and, with "newName", the display name
  // of every row of its field.
  void Update(http::Context& ctx) const;
  // PUT "/files/custom/resotreCustomField": a row's display name back to its field key.
  void ResotreCustomField(http::Context& ctx) const;
  // PUT "/files/custom/updateFieldIndex": a column one place up or down.
  void UpdateFieldIndex(http::Context& ctx) const;
};

}  // namespace cv::controller::files
