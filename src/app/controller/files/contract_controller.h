#pragma once
// The contract endpoints under "/files/contract": the list, numbering, writes, attachments,
// statistics, dashboard, chart data and workbooks. Every change writes an operation-log row
// after its commit; reads and the attachment endpoints write none.

namespace cv::http {
class Context;
}

namespace cv::controller::files {

struct ContractController {
  // GET "/files/contract/list": a page of contracts under the filters.
  void List(http::Context& ctx) const;
  // GET "/files/contract/getHtbhAutoSet": "data" = the proposed number (query "Isadd").
  void GetHtbhAutoSet(http::Context& ctx) const;
  // GET "/files/contract/:id": "data" = the contract (an empty record when none);
  // "无效的合同ID" when the id is no number.
  void Detail(http::Context& ctx) const;
  // POST "/files/contract/addContract": a contract with a new number, its uploaded files
  // moved in and, on a copy, the original's attachment paths recorded.
  void Create(http::Context& ctx) const;
  // POST "/files/contract/updateContract": rewrites an existing contract, carries a new
  // number into its records, moves newly uploaded files in; "修改成功".
  void Update(http::Context& ctx) const;
  // POST "/files/contract/batchUpdate": one field of the batch table on many contracts;
  // "批量修改成功".
  void BatchUpdate(http::Context& ctx) const;
  // DELETE "/files/contract/:ids": the contracts with their records and attachment rows,
  // then the files no row names any more; "删除成功".
  void Delete(http::Context& ctx) const;
  // GET "/files/contract/attachments/:contractId": "data" = the contract's attachment rows.
  void GetContractAttachments(http::Context& ctx) const;
  // DELETE "/files/contract/attachments/:id": one attachment row, then its file when no
  // row names it any more.
  void DeleteContractAttachment(http::Context& ctx) const;
  // POST "/files/contract/uploadAttachment": a multipart part "file" or JSON {"fileName",
  // "content" in base64} into the temporary directory; "url" and "fileName".
  void UploadContractAttachment(http::Context& ctx) const;

  // The endpoints that summarise or move whole lists (contract_summary_controller.cpp).
  // GET "/files/contract/statistics": count, amount and count per status under the filters.
  void Statistics(http::Context& ctx) const;
  // GET "/files/contract/dashboard": totals, urgent items and the risk over "days" (30 when
  // missing, not a number or below 1); "urgentLimit" (a positive number, else no limit)
  // keeps only that many first urgent items, "urgentTotal" telling how many there are.
  void Dashboard(http::Context& ctx) const;
  // GET "/files/contract/getContractChartData": counts by the dimension "type".
  void GetContractChartData(http::Context& ctx) const;
  // POST "/files/contract/export": the layout's shown columns of the contracts, or the
  // import template.
  void Export(http::Context& ctx) const;
  // POST "/files/contract/importData": the contracts of the workbook in part "file".
  void ImportData(http::Context& ctx) const;
};

}  // namespace cv::controller::files
