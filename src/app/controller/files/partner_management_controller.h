#pragma once
// The partner endpoints under "/files/partnerManagement".

namespace cv::http {
class Context;
}

namespace cv::controller::files {

struct PartnerManagementController {
  // GET "list": a page of partners under the filters.
  void List(http::Context& ctx) const;
  // GET "search": "data" = the partners whose initials or name contain "keyword".
  void Search(http::Context& ctx) const;
  // GET "getDwbhAutoSet": "data" = the proposed next number or "".
  void GetDwbhAutoSet(http::Context& ctx) const;
  // GET "getWldwIdIsAdd": "data" = whether numbers are proposed.
  void GetWldwIdIsAdd(http::Context& ctx) const;
  // POST "addPartner": a partner whose number no other partner has.
  void Create(http::Context& ctx) const;
  // GET ":infoId": "data" = that partner, or an empty record.
  void Detail(http::Context& ctx) const;
  // PUT "updatePartner": refuses a changed number that another partner has.
  void Update(http::Context& ctx) const;
  // DELETE ":infoIds": the partners of a comma-separated id list, every piece a number.
  void Remove(http::Context& ctx) const;
  // POST "export": the partners, or the import template, as a workbook.
  void Export(http::Context& ctx) const;
  // POST "importData": the partners of the workbook in part "file", all rows or none.
  void ImportData(http::Context& ctx) const;
};

}  // namespace cv::controller::files
