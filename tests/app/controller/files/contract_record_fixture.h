#pragma once
// The five kinds of contract record as the tests see them from outside: their routes, their
// tables and the texts they answer with, and a fixture that reads and writes them through
// the engine.
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/api_fixture.h"

namespace cv::testing {

struct RecordKindCase {
  std::string route;        // "contractAmendment"
  std::string name;         // "ContractAmendment"
  std::string table;        // "contract_amendment"
  std::string number;       // the number field, "" for executions
  std::string noun;         // in the log titles
  std::string deleteTitle;  // the delete log title before the count
  std::string badId;
  std::string nothingToExport;
};

inline const std::vector<RecordKindCase>& RecordKindCases() {
  static const std::vector<RecordKindCase> kinds = {
      {"paymentHistory", "PaymentHistory", "payment_history", "sfbh", "收付款记录", "删除收付款记录",
       "无效的收付款记录ID", "没有可导出的收付款记录数据！"},
      {"contractExecution", "ContractExecution", "contract_execution", "", "合同执行情况", "删除合同执行情况",
       "无效的执行情况记录ID", "没有可导出的执行情况数据！"},
      {"contractAmendment", "ContractAmendment", "contract_amendment", "bgbh", "合同变更", "删除合同变更记录",
       "无效的合同变更记录ID", "没有可导出的合同变更数据！"},
      {"contractBreach", "ContractBreach", "contract_breach", "wybh", "合同违约", "删除合同违约记录",
       "无效合同违约记录ID", "没有可导出的合同违约数据！"},
      {"contractClaim", "ContractClaim", "contract_claim", "spbh", "合同索赔", "删除合同索赔记录", "无效合同索赔记录ID",
       "没有可导出的合同索赔数据！"},
  };
  return kinds;
}

class ContractRecordTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  static std::string Base(const RecordKindCase& kind) { return "/api/files/" + kind.route + "/"; }

  nlohmann::json Add(const RecordKindCase& kind, const nlohmann::json& body) {
    return CallJson("POST", Base(kind) + "add" + kind.name, body.dump());
  }
  nlohmann::json Change(const RecordKindCase& kind, const nlohmann::json& body) {
    return CallJson("POST", Base(kind) + "update" + kind.name, body.dump());
  }

  // A contract of that number and amount (none: NULL); returns its id.
  static int64_t MakeContract(const std::string& htbh, const dal::Value& htje = std::string("100")) {
    Exec("INSERT INTO contract (htbh, htmc, htje) VALUES (?, '合同', ?)", {htbh, htje});
    return Number("SELECT max(id) FROM contract");
  }

  // Inserts a bare record of the kind under contract `htbh`; returns its id.
  static int64_t InsertRecord(const RecordKindCase& kind, const std::string& htbh, const std::string& number = "") {
    if (kind.number.empty()) {
      Exec("INSERT INTO " + kind.table + " (htbh) VALUES (?)", {htbh});
    } else {
      Exec("INSERT INTO " + kind.table + " (htbh, " + kind.number + ") VALUES (?, ?)", {htbh, number});
    }
    return LastId(kind);
  }

  // The last id of the kind's table.
  static int64_t LastId(const RecordKindCase& kind) { return Number("SELECT max(id) FROM " + kind.table); }

  // One cell of a table, as text ("<null>" for NULL).
  static std::string Text(const std::string& sql, const std::vector<dal::Value>& args = {}) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql, args); });
    if (!v.ok()) return "<error " + v.error() + ">";
    return dal::IsNull(*v) ? "<null>" : dal::ToText(*v);
  }

  static int64_t LogRows(const std::string& title) {
    return Number("SELECT count(*) FROM sys_oper_log WHERE title = ?", {title});
  }
};

}  // namespace cv::testing
