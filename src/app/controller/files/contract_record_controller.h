#pragma once
// The endpoints of one kind of contract record under "/files/<route>" (R and its kind's
// description: app/service/files/contract_record_kind.h). Every change writes an
// operation-log row after it has succeeded; refusals write nothing.
namespace cv::http {
class Context;
}

namespace cv::controller::files {

template <class R>
struct ContractRecordController {
  using Record = R;

  // GET …/list (pageNum, pageSize, htbh): "rows" and "total"; a failed read is code 500.
  void List(http::Context& ctx) const;
  // GET …/<proposalRoute> (Isadd): "data", the proposed number or "".
  void GetNumberAutoSet(http::Context& ctx) const;
  // GET …/:id: "data", the record (a zero record when none has that id); the kind's
  // bad-id message for an id that is not a decimal integer.
  void Detail(http::Context& ctx) const;
  // POST …/add<name>: stores the body's record; log "新增<noun>[…]", type 1.
  void Create(http::Context& ctx) const;
  // POST …/update<name>: rewrites the record of the body's id, modified by the logged-in
  // user today; log "修改<noun>[…]", type 2.
  void Update(http::Context& ctx) const;
  // DELETE …/:ids: the pieces between "," that read as decimal integers (untrimmed); none:
  // the bad-id message. Logs the count of ids read, type 3.
  void Delete(http::Context& ctx) const;
  // POST …/export (htbh, selections): the workbook "<route>_<ms>.xlsx" of the ids in
  // selections (trimmed; any contract) or else of the records of htbh.
  void Export(http::Context& ctx) const;
};

// GET "/files/paymentHistory/getSjjeSum" (htbh, trimmed): "data", the exact sum of the
// actual amounts paid under that contract; "合同编号不能为空" without a number.
void GetSjjeSum(http::Context& ctx);

}  // namespace cv::controller::files
