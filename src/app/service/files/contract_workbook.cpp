#include "app/service/files/contract_workbook.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>

#include "app/service/files/payment_history_ceiling.h"
#include "app/service/workbook_rows.h"
#include "common/excel/uploaded_workbook.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::files {

using dto::files::FieldShowStruct;
using model::files::Contract;

std::vector<FieldShowStruct> ContractExportColumns(std::vector<FieldShowStruct> layout, bool isTemplate) {
  std::vector<FieldShowStruct> kept;
  for (auto& column : layout) {
    bool keep = isTemplate ? column.FieldName != "htxgrq" && column.FieldName != "xgr" : column.IsShow;
    if (keep) kept.push_back(std::move(column));
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.IndexId < b.IndexId; });
  return kept;
}

double ContractColumnWidth(const std::string& fieldName) {
  static const std::map<std::string, double> widths{{"htbh", 20},   {"htmc", 25},   {"htfl", 20},   {"ssxm", 25},
                                                    {"zrbm", 25},   {"htbd", 30},   {"htjf", 25},   {"htyf", 25},
                                                    {"htzynr", 40}, {"htycqk", 40}, {"swhtwz", 25}, {"remarks", 30}};
  auto it = widths.find(fieldName);
  return it == widths.end() ? 15 : it->second;
}

const std::vector<std::string>& RequiredContractFields() {
  static const std::vector<std::string> fields{"htbh", "htmc", "sfklx",  "htje", "htzt",
                                               "htjf", "htyf", "htlrrq", "lrr"};
  return fields;
}

std::vector<Contract> createContractTemplateData() {
  using datetime::Date;
  Contract first;
  first.Htbh = "HT-0001";
  first.Htmc = "示例合同一";
  first.Htfl = "采购合同";
  first.Sfklx = "付款";
  first.Htje = Decimal::FromInt(100000);
  first.MoneyType = "人民币";
  first.Jsfs = "支票";
  first.Htqdrq = *Date::FromYmd(2025, 1, 1);
  first.Htzt = "履行中";
  first.Ssxm = "示例项目";
  first.Htxs = "书面合同";
  first.Htzxfs = "分期执行";
  first.Zrbm = "采购部";
  first.Zrr = "张三";
  first.Htbd = "采购设备";
  first.StartDate = *Date::FromYmd(2025, 1, 1);
  first.EndDate = *Date::FromYmd(2025, 12, 31);
  first.Htjf = "甲方公司";
  first.HtjfFzr = "李四";
  first.Htyf = "乙方公司";
  first.HtyfFzr = "王五";
  first.Htzynr = "合同主要内容描述";
  first.Htycqk = "无";
  first.Swhtwz = "档案室";
  first.Htsfgd = true;
  first.Ywy = "赵六";
  first.Htlrrq = *Date::FromYmd(2025, 1, 1);
  first.Lrr = "管理员";
  first.Remarks = "备注信息";
  Contract second;
  second.Htbh = "HT-0002";
  second.Htmc = "示例合同二";
  second.Sfklx = "收款";
  second.Htje = Decimal::FromInt(50000);
  second.Htqdrq = *Date::FromYmd(2025, 6, 1);
  second.Htzt = "执行中";
  second.Htjf = "示例甲方";
  second.Htyf = "示例乙方";
  second.Htlrrq = *Date::FromYmd(2025, 6, 1);
  second.Lrr = "录入员";
  return {first, second};
}

namespace {

// The cells of one row by field name.
struct RowCells {
  const std::map<std::string, size_t>& columns;
  const std::vector<std::string>& row;
  std::string operator()(const std::string& field) const {
    auto it = columns.find(field);
    return it == columns.end() ? std::string() : CellAt(row, it->second);
  }
};

// The first failed check of a row's cells, or "" when it passes them (the stored numbers
// aside).
std::string CheckRow(const RowCells& cell, const std::string& n) {
  auto at = [&](const char* text) { return "第 " + n + " 行的" + text; };
  if (cell("htbh").empty()) return at("合同编号为空！");
  if (cell("htmc").empty()) return at("合同名称为空！");
  std::string kind = cell("sfklx");
  if (kind.empty()) return at("收付类型为空！");
  if (kind != "收款" && kind != "付款") return at("收付类型只能为“收款”或“付款”！");
  if (cell("htje").empty()) return at("合同金额为空！");
  if (!Decimal::Parse(cell("htje"))) return at("合同金额必须为数字！");
  if (cell("htzt").empty()) return at("合同状态为空！");
  if (cell("htjf").empty()) return at("合同甲方为空！");
  if (cell("htyf").empty()) return at("合同乙方为空！");
  if (cell("htlrrq").empty()) return at("录入日期为空！");
  if (!datetime::Date::parse(cell("htlrrq"))) return at("录入日期格式错误，必须为 yyyy-mm-dd 格式！");
  if (cell("lrr").empty()) return at("录入人为空！");
  return {};
}

datetime::Date DateOrUnset(const std::string& text) {
  auto d = datetime::Date::parse(text);
  return d ? *d : datetime::Date();
}

Contract ContractOf(const RowCells& cell) {
  Contract c;
  for (const auto& f : Contract::fields())
    if (std::holds_alternative<std::string Contract::*>(f.member) && f.column != "xgr")
      c.*std::get<std::string Contract::*>(f.member) = cell(std::string(f.column));
  c.Htje = *Decimal::Parse(cell("htje"));
  c.Htlrrq = DateOrUnset(cell("htlrrq"));
  c.Htqdrq = DateOrUnset(cell("htqdrq"));
  c.StartDate = DateOrUnset(cell("start_date"));
  c.EndDate = DateOrUnset(cell("end_date"));
  c.Htsfgd = cell("htsfgd") == "是";
  return c;
}

// A sheet row on its way in. `message` is its refusal or failure; a row left without one
// was written.
struct ImportRow {
  std::string n;  // its row number in the sheet
  std::string message;
  bool archivedInvalid = false;
  Contract contract;
};

// Sheet row i + 1 with its cell checks done and, when it passed them, its contract.
ImportRow CheckedRow(const std::vector<std::string>& cells, const std::map<std::string, size_t>& columns, size_t i) {
  RowCells cell{columns, cells};
  ImportRow row;
  row.n = std::to_string(i + 1);
  row.message = CheckRow(cell, row.n);
  if (row.message.empty()) {
    std::string archived = cell("htsfgd");
    row.archivedInvalid = !archived.empty() && archived != "是" && archived != "否";
    row.contract = ContractOf(cell);
  }
  return row;
}

// The numbers of the rows of `batch` from `from` on that are in the register.
Result<std::set<std::string>> TakenNumbers(dal::Conn& c, const std::vector<ImportRow>& batch, size_t from) {
  std::vector<dal::Value> numbers;
  for (size_t i = from; i < batch.size(); ++i)
    if (batch[i].message.empty()) numbers.emplace_back(batch[i].contract.Htbh);
  auto found = dal::Query<Contract>().Columns("htbh").WhereIn("htbh", numbers).Find(c);
  if (!found) return found.status();
  std::set<std::string> taken;
  for (const auto& contract : *found) taken.insert(contract.Htbh);
  return taken;
}

// Writes the rows of `batch` from `from` on that passed the cell checks, in one transaction,
// and returns where it stopped. Each number is checked inside it, against the register and
// the rows written before it. A row whose write fails is undone alone (one statement), but
// the transaction stops after it: some failures (a full disk, say) end the transaction, and
// no later row may then run outside it. When the transaction does not commit, none of its
// rows stay, and each is reported failed with the reason.
size_t WriteRows(dal::Database& db, std::vector<ImportRow>& batch, size_t from) {
  auto toWrite = [](const ImportRow& row) { return row.message.empty(); };
  auto failed = [](ImportRow& row, const std::string& why) { row.message = "第 " + row.n + " 行导入失败：" + why; };
  if (std::none_of(batch.begin() + static_cast<std::ptrdiff_t>(from), batch.end(), toWrite)) return batch.size();
  size_t end = from;
  auto s = db.Transaction([&](dal::Conn& c) -> Status {
    auto taken = TakenNumbers(c, batch, from);
    if (!taken) return taken.status();
    while (end < batch.size()) {
      auto& row = batch[end++];
      if (!toWrite(row)) continue;
      if (taken->count(row.contract.Htbh)) {
        row.message = "第 " + row.n + " 行的合同编号 " + row.contract.Htbh + " 已存在！";
      } else if (row.archivedInvalid) {
        row.message = "第 " + row.n + " 行的合同是否归档只能为“是”或“否”！";
      } else if (auto ceiling = GuardContractAmount(c, row.contract.Htbh, row.contract.Htje); !ceiling) {
        failed(row, ceiling.message());
      } else if (auto id = dal::Insert(c, row.contract); !id) {
        failed(row, id.error());
        break;
      } else {
        taken->insert(row.contract.Htbh);
      }
    }
    return Status::Ok();
  });
  if (!s) {
    end = std::max(end, from + 1);  // a transaction that never began stops at its first row
    for (size_t i = from; i < end; ++i)
      if (toWrite(batch[i])) failed(batch[i], s.message());
  }
  return end;
}

// Runs `write` with a page cache of 32 MiB, enough for what a batch touches: each row lands
// on a leaf of every index at random, more pages than the connection's cache keeps, and
// spilled pages are written to the log mid-batch and read back. The connection's own size
// is set again after.
template <class Write>
void WithImportCache(dal::Database& db, Write&& write) {
  auto before = db.Run([](dal::Conn& c) { return c.Scalar("PRAGMA cache_size"); });
  if (before) db.Run([](dal::Conn& c) { return c.Exec("PRAGMA cache_size = -32768"); });
  write();
  if (before) db.Run([&](dal::Conn& c) { return c.Exec("PRAGMA cache_size = " + dal::ToText(*before)); });
}

}  // namespace

// The sheet is read a row at a time and written in batches as it is read, so that an
// import holds one batch of rows, never the sheet.
Result<ContractImportResult> ImportContracts(dal::Database& db, const std::vector<FieldShowStruct>& layout,
                                             std::string_view bytes) {
  auto workbook = excel::OpenUploadedWorkbook(bytes);
  if (!workbook) return workbook.status();
  std::map<std::string, std::string> fieldOfTitle;  // a later layout row wins
  for (const auto& column : layout) fieldOfTitle[column.FName] = column.FieldName;
  std::map<std::string, size_t> columns;  // field -> column; a later column wins

  ContractImportResult out;
  KeptTexts kept;
  bool overCap = false;
  std::vector<ImportRow> batch;
  uint64_t batchBytes = 0;
  auto write = [&] {
    for (size_t from = 0; from < batch.size();) from = WriteRows(db, batch, from);
    for (auto& row : batch) {
      if (row.message.empty()) {
        ++out.Inserted;
      } else {
        overCap = overCap || !kept.Keep(row.message);
        out.Messages.push_back(std::move(row.message));
      }
    }
    batch.clear();
    batchBytes = 0;
  };
  Result<size_t> rows = size_t(0);
  WithImportCache(db, [&] {
    rows = ReadFirstSheet(*workbook, [&](size_t i, std::vector<std::string>& cells) {
      if (i == 0) {
        for (size_t k = 0; k < cells.size(); ++k)
          if (auto it = fieldOfTitle.find(Trimmed(cells[k])); it != fieldOfTitle.end()) columns[it->second] = k;
        return true;
      }
      if (!columns.count("htbh")) return false;  // the header refusal needs no further row
      if (IsBlankRow(cells)) return true;
      batchBytes += excel::HeldBytes(cells);
      batch.push_back(CheckedRow(cells, columns, i));
      if (batch.size() >= kContractImportBatch || batchBytes >= kContractImportBatchBytes) write();
      return !overCap;
    });
    if (rows && !overCap) write();
  });
  // Batches written before a read fails or the cap is met stay, and the refusal says so.
  auto stopped = [&](const std::string& why) {
    if (out.Inserted == 0) return Status::Error(why);
    return Status::Error(why + "<br/>此前 " + std::to_string(out.Inserted) + " 条数据已导入");
  };
  if (!rows) return stopped(rows.error());
  if (auto s = CheckDataRows(*rows); !s) return s;
  if (!columns.count("htbh")) return Status::Error("Excel表头中未找到“合同编号”这一列！");
  if (overCap) return stopped(KeptTexts::CapMessage());
  return out;
}

std::string ContractImportMessage(const ContractImportResult& result) {
  std::string added = std::to_string(result.Inserted);
  if (result.Messages.empty()) return "导入成功，共 " + added + " 条数据";
  std::string message = RowErrorsMessage(result.Messages);
  if (result.Inserted > 0) message += "<br/>其余 " + added + " 条数据已导入";
  return message;
}

}  // namespace cv::service::files
