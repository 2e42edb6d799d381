/*
 * Runs the same API checks over the kinds of contract records given by the fixture: listing,
 * detail, create, update, delete, export and number proposals. Each kind supplies its route,
 * table, number column and messages, so a test loops over the kinds and traces the route on
 * failure. Rows come either from direct inserts, when a test needs given data, or through the API,
 * when the server's own handling is tested. Exports are read back with openpyxl through a Python
 * script, and the expected sheets stand in a map keyed by route.
 */
#include "app/controller/files/contract_record_controller.h"

#include <cstdio>
#include <map>

#include "app/controller/files/contract_record_fixture.h"
#include "app/controller/system/workbook_files.h"
#include "framework/datetime/datetime.h"

namespace cv::testing {
namespace {

using nlohmann::json;

// Keeps the order of the rows, so comparing the ids also checks the sorting.
std::vector<int64_t> Ids(const json& rows) {
  std::vector<int64_t> ids;
  for (const auto& row : rows) ids.push_back(row["id"]);
  return ids;
}

TEST_F(ContractRecordTest, ListsReadOneContractsRecordsInIdOrder) {
  for (const auto& kind : RecordKindCases()) {
    SCOPED_TRACE(kind.route);
    // The HT-2 record lies between the two of HT-1, so a correct page for HT-1 has to skip it.
    int64_t a = InsertRecord(kind, "HT-1"), b = InsertRecord(kind, "HT-2"), c = InsertRecord(kind, "HT-1");
    auto list = [&](const std::string& query) { return CallJson("GET", Base(kind) + "list?" + query); };

    auto page = list("pageNum=1&pageSize=10&htbh=HT-1");
    EXPECT_EQ(page["code"], 200);
    EXPECT_EQ(Ids(page["rows"]), (std::vector<int64_t>{a, c}));
    EXPECT_EQ(page["total"], 2);
    EXPECT_EQ(Ids(list("pageNum=1&pageSize=10")["rows"]), (std::vector<int64_t>{a, b, c}));  // no number: all
    EXPECT_EQ(list("pageNum=1&pageSize=10&htbh=HT-1%20")["total"], 0);                       // exact, untrimmed
    // One record per page puts the second HT-1 record on page 2.
    EXPECT_EQ(Ids(list("pageNum=2&pageSize=1&htbh=HT-1")["rows"]), (std::vector<int64_t>{c}));
    auto none = list("pageNum=1&pageSize=0");
    // Size 0 returns no rows but still counts all three, while size -1 below lifts the limit.
    EXPECT_EQ(none["rows"], json::array());
    EXPECT_EQ(none["total"], 3);
    EXPECT_EQ(Ids(list("pageNum=1&pageSize=-1")["rows"]), (std::vector<int64_t>{a, b, c}));
    EXPECT_EQ(list("pageNum=x")["code"], 500);

    // A row the records cannot hold is a failed read, not an empty page.
    Exec("UPDATE " + kind.table + " SET lrrq = 'garbage' WHERE id = ?", {b});
    // One bad row fails the page as a whole, including the two sound rows around it, and the
    // detail of that row fails too.
    auto failed = list("pageNum=1&pageSize=10");
    EXPECT_EQ(failed["code"], 500);
    EXPECT_FALSE(failed.contains("rows"));
    EXPECT_EQ(CallJson("GET", Base(kind) + std::to_string(b))["code"], 500);
  }
}

TEST_F(ContractRecordTest, DetailAnswersTheRecordOrAZeroOne) {
  for (const auto& kind : RecordKindCases()) {
    SCOPED_TRACE(kind.route);
    int64_t id = InsertRecord(kind, "HT-1");
    auto found = CallJson("GET", Base(kind) + std::to_string(id));
    EXPECT_EQ(found["code"], 200);
    EXPECT_EQ(found["data"]["id"], id);
    EXPECT_EQ(found["data"]["htbh"], "HT-1");
    // An id that nobody holds is answered with 200 and an empty record: id 0, empty text and null
    // dates. Clients have to look at the id to tell it from a real one.
    auto zero = CallJson("GET", Base(kind) + "99999");
    EXPECT_EQ(zero["code"], 200);
    EXPECT_EQ(zero["data"]["id"], 0);
    EXPECT_EQ(zero["data"]["htbh"], "");
    EXPECT_TRUE(zero["data"]["lrrq"].is_null());
    // The second value is a space and a 1, which is not trimmed into an id; the last is too large
    // for 64 bits and must be refused, not wrapped or clipped.
    for (std::string bad : {"x", "%201", "1.5", "99999999999999999999"}) {
      EXPECT_EQ(CallJson("GET", Base(kind) + bad), (json{{"code", 500}, {"msg", kind.badId}})) << bad;
    }
  }
}

// The refusals of a number another record of the kind holds, on create and on update.
const std::map<std::string, std::pair<std::string, std::string>> kNumberTaken = {
    {"paymentHistory",
     {"新增收付款记录失败！该收付编号：%s 已经存在！", "修改收付款记录失败！该收付编号：%s 已经存在！"}},
    {"contractAmendment", {"新增合同变更失败！该变更编号：%s 已经存在！", "修改的变更编号：%s 重复，该编号已经存在！"}},
    {"contractBreach", {"新增合同违约失败！该违约编号：%s 已经存在！", "修改的违约编号：%s 重复，该编号已经存在！"}},
    {"contractClaim", {"新增合同索赔失败！该索赔编号：%s 已经存在！", "修改的索赔编号：%s 重复，该编号已经存在！"}},
};

// The pattern is taken by value, so the shared table keeps its placeholder. It must contain %s,
// because replace throws when find returns npos.
std::string WithNumber(std::string pattern, const std::string& number) {
  return pattern.replace(pattern.find("%s"), 2, number);
}

TEST_F(ContractRecordTest, NumbersAreUniqueWithinTheirKind) {
  for (const auto& kind : RecordKindCases()) {
    // A kind without a number column has no entry in kNumberTaken, and at() below would throw for
    // it.
    if (kind.number.empty()) continue;
    SCOPED_TRACE(kind.route);
    auto [onCreate, onUpdate] = kNumberTaken.at(kind.route);
    EXPECT_EQ(Add(kind, {{"htbh", "HT-1"}, {kind.number, "N-1"}})["code"], 200);
    int64_t first = LastId(kind);
    // The number is taken even though this record belongs to another contract: uniqueness covers
    // the whole kind.
    EXPECT_EQ(Add(kind, {{"htbh", "HT-2"}, {kind.number, "N-1"}})["msg"], WithNumber(onCreate, "N-1"));
    EXPECT_EQ(Add(kind, {{"htbh", "HT-1"}, {kind.number, ""}})["code"], 200);
    int64_t blank = LastId(kind);
    EXPECT_EQ(Add(kind, {{"htbh", "HT-1"}})["msg"], WithNumber(onCreate, ""));  // the empty number is one too
    // A record may keep its own number on update; the check must leave out the record being
    // changed.
    EXPECT_EQ(Change(kind, {{"id", first}, {"htbh", "HT-1"}, {kind.number, "N-1"}})["code"], 200);
    EXPECT_EQ(Change(kind, {{"id", blank}, {"htbh", "HT-1"}, {kind.number, "N-1"}})["msg"],
              WithNumber(onUpdate, "N-1"));
    // The first and the blank record are left. The refused creates added nothing, and the refused
    // update below left the blank number as it was.
    EXPECT_EQ(Number("SELECT count(*) FROM " + kind.table), 2);
    EXPECT_EQ(Text("SELECT " + kind.number + " FROM " + kind.table + " WHERE id = ?", {blank}), "");
  }
}

TEST_F(ContractRecordTest, TheServerFillsTheModifierFieldsAndKeepsTheEntryFieldsAsSent) {
  const std::string today = datetime::Date::Today().StoredText();
  for (const auto& kind : RecordKindCases()) {
    SCOPED_TRACE(kind.route);
    // Sends an id and modifier fields that the server has to ignore, next to entry fields that it
    // has to store.
    json body = {{"id", 777},     {"htbh", "HT-1"},      {"lrr", "张三"}, {"lrrq", "2025-01-05"},
                 {"xgr", "别人"}, {"xgrq", "2020-01-01"}};
    if (!kind.number.empty()) body[kind.number] = "N-" + kind.route;
    ASSERT_EQ(Add(kind, body)["code"], 200);
    int64_t id = LastId(kind);
    EXPECT_NE(id, 777);  // the database assigns the id
    // Reads the stored column itself, not the API's answer, so the date form and NULL are visible.
    auto field = [&](const std::string& column) {
      return Text("SELECT " + column + " FROM " + kind.table + " WHERE id = ?", {id});
    };
    EXPECT_EQ(field("lrr"), "张三");
    EXPECT_EQ(field("lrrq"), datetime::Date::FromYmd(2025, 1, 5)->StoredText());
    EXPECT_EQ(field("xgr"), "");
    EXPECT_EQ(field("xgrq"), "<null>");

    // Changes the contract number and both entry fields; of these the update may store the
    // contract number alone.
    body["id"] = id;
    body["htbh"] = "HT-2";
    body["lrr"] = "李四";
    body["lrrq"] = "2025-06-06";
    ASSERT_EQ(Change(kind, body)["code"], 200);
    EXPECT_EQ(field("htbh"), "HT-2");
    EXPECT_EQ(field("lrr"), "张三");  // an update never writes who entered the record and when
    EXPECT_EQ(field("lrrq"), datetime::Date::FromYmd(2025, 1, 5)->StoredText());
    EXPECT_EQ(field("xgr"), "admin");
    EXPECT_EQ(field("xgrq"), today);  // through the date type, like every stored date

    // The log title carries the record's number, or the contract number for a kind without one.
    // The update moved the record to HT-2, so its title names HT-2 while the create still names
    // HT-1.
    std::string key = kind.number.empty() ? "HT-1" : "N-" + kind.route;
    EXPECT_EQ(LogRows("新增" + kind.noun + "[" + key + "]"), 1);
    EXPECT_EQ(LogRows("修改" + kind.noun + "[" + (kind.number.empty() ? "HT-2" : key) + "]"), 1);
  }
}

TEST_F(ContractRecordTest, UpdatingAnIdThatDoesNotExistWritesNothing) {
  MakeContract("HT-1");
  for (const auto& kind : RecordKindCases()) {
    SCOPED_TRACE(kind.route);
    // The three bg fields describe a change of the contract's name from 合同 to 改名. The check after
    // the loop makes sure a refused update does not carry it over to the contract.
    json body = {{"id", 4242}, {"htbh", "HT-1"}, {"bgxm", "合同名称"}, {"bgq", "合同"}, {"bgh", "改名"}};
    EXPECT_EQ(Change(kind, body), (json{{"code", 500}, {"msg", "修改" + kind.noun + "失败！该记录不存在！"}}));
    EXPECT_EQ(Number("SELECT count(*) FROM " + kind.table), 0);
  }
  EXPECT_EQ(Text("SELECT htmc FROM contract WHERE htbh = 'HT-1'"), "合同");  // no write-back
  // Refused updates leave no entry in the operation log.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(ContractRecordTest, AnUnreadableBodyWritesNothing) {
  for (const auto& kind : RecordKindCases()) {
    SCOPED_TRACE(kind.route);
    // Dates need dashes, so this one cannot be read. The second body is valid JSON but no object;
    // both must fail before anything is stored.
    EXPECT_EQ(Add(kind, {{"htbh", "HT-1"}, {"lrrq", "2025/01/05"}})["code"], 500);
    EXPECT_EQ(Add(kind, json::array())["code"], 500);
    EXPECT_EQ(Number("SELECT count(*) FROM " + kind.table), 0);
  }
  // Aims at the payment amount, so the first kind has to be the one with the field sjje.
  EXPECT_EQ(Add(RecordKindCases().front(), {{"htbh", "HT-1"}, {"sjje", "12元"}})["code"], 500);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(ContractRecordTest, DeletesReadTheUntrimmedPiecesAndLogTheirCount) {
  for (const auto& kind : RecordKindCases()) {
    SCOPED_TRACE(kind.route);
    std::vector<int64_t> id;
    // Separate numbers keep the four records valid for kinds whose numbers must be unique.
    for (int i = 0; i < 4; ++i) id.push_back(InsertRecord(kind, "HT-1", "N-" + std::to_string(i)));
    auto remove = [&](const std::string& ids) { return CallJson("DELETE", Base(kind) + ids); };
    // Looks at the remaining records through the list endpoint, in id order.
    auto left = [&] { return Ids(CallJson("GET", Base(kind) + "list?pageSize=100&htbh=HT-1")["rows"]); };
    auto s = [](int64_t n) { return std::to_string(n); };

    // The x is skipped without failing the request, and the log counts the two ids that were read.
    EXPECT_EQ(remove(s(id[0]) + ",x," + s(id[2]))["code"], 200);
    EXPECT_EQ(left(), (std::vector<int64_t>{id[1], id[3]}));
    EXPECT_EQ(LogRows(kind.deleteTitle + "，共 2 条"), 1);
    EXPECT_EQ(remove(s(id[1]) + ",%20" + s(id[3]))["code"], 200);  // " 4" is no id
    EXPECT_EQ(left(), (std::vector<int64_t>{id[3]}));
    EXPECT_EQ(LogRows(kind.deleteTitle + "，共 1 条"), 1);
    // The count covers the ids read, not the rows deleted: one record is left to delete, yet the
    // log says 3.
    EXPECT_EQ(remove(s(id[3]) + "," + s(id[3]) + ",99999")["code"], 200);  // duplicates and strays count
    EXPECT_EQ(LogRows(kind.deleteTitle + "，共 3 条"), 1);
    // If no piece is a valid id, the request is refused instead of succeeding with nothing
    // deleted.
    for (std::string bad : {"x", ",,", "%201"})
      EXPECT_EQ(remove(bad), (json{{"code", 500}, {"msg", kind.badId}})) << bad;
  }
}

// The first sheet as openpyxl reads it: the header row, the custom column widths and the
// data rows (values as openpyxl types them).
json ReadWorkbook(const std::string& bytes, TempDir& dir) {
  // Both files go into the caller's temporary directory, and a later call overwrites them under
  // the same names. The script spreads a width stored for a group of columns over each of them, so
  // widths line up with columns; a column without its own width becomes null.
  std::string book = dir.Write("export.xlsx", bytes).string();
  std::string script = dir.Write("dump.py", R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = [[c.value for c in r] for r in ws.iter_rows()]
widths = {}
for d in ws.column_dimensions.values():
    if d.customWidth:
        for i in range(d.min, d.max + 1): widths[i - 1] = d.width
print(json.dumps({'rows': rows, 'widths': [widths.get(i) for i in range(ws.max_column)]}, ensure_ascii=False))
)PY")
                           .string();
  std::string out;
  // Error output is joined to the result, so a Python failure such as a missing openpyxl shows in
  // the message of the exit check below.
  FILE* p = popen(("/usr/bin/python3 " + script + " " + book + " 2>&1").c_str(), "r");
  if (!p) return json();
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << out;
  // Parses without exceptions: unreadable output gives a discarded value, and the caller's size
  // checks then fail.
  return json::parse(out, nullptr, false);
}

// The expected sheet of one kind. A null cell is one that openpyxl reads as empty, which here
// covers both empty text and missing dates.
struct ExportCase {
  std::vector<std::string> titles;
  std::vector<double> widths;
  json fields;  // the second record's body
  json cells;   // its row as the workbook shows it, column by column
};

const std::map<std::string, ExportCase> kExports = {
    {"paymentHistory",
     {{"合同编号", "收付编号", "结算方式", "收付日期", "发票金额", "实际金额", "备注", "录入人", "录入日期", "修改人",
       "修改日期"},
      {20, 19, 13, 14, 15, 15, 18, 12, 14, 12, 14},
      {{"htbh", "HT-9"}, {"sfbh", "SF-1"}, {"jsfs", "转账"}, {"sfrq", "2025-03-01"}, {"sjje", "12.5"}, {"lrr", "张三"}},
      {"HT-9", "SF-1", "转账", "2025-03-01", "0.00", "12.50", nullptr, "张三", nullptr, nullptr, nullptr}}},
    {"contractExecution",
     {{"合同编号", "执行日期", "执行情况说明", "执行进度", "执行责任人", "录入人", "录入日期", "修改人", "修改日期"},
      {20, 14, 40, 20, 14, 12, 14, 12, 14},
      {{"htbh", "HT-9"},
       {"zxrq", "2025-03-01"},
       {"htzxqksm", "已交付"},
       {"zxjd", "50%"},
       {"zrr", "李四"},
       {"lrrq", "2025-03-02"}},
      {"HT-9", "2025-03-01", "已交付", "50%", "李四", nullptr, "2025-03-02", nullptr, nullptr}}},
    {"contractAmendment",
     {{"合同编号", "变更编号", "变更项目", "变更前", "变更后", "变更说明", "变更日期", "申请人", "申请日期", "批准人",
       "批准日期", "备注", "录入人", "录入日期", "修改人", "修改日期"},
      {20, 20, 14, 22, 22, 30, 14, 12, 14, 12, 14, 20, 12, 14, 12, 14},
      {{"htbh", "HT-9"}, {"bgbh", "BG-1"}, {"bgq", "甲"}, {"bgh", "乙"}, {"bgrq", "2025-03-01"}, {"sqr", "王五"}},
      {"HT-9", "BG-1", nullptr, "甲", "乙", nullptr, "2025-03-01", "王五", nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr}}},
    {"contractBreach",
     {{"合同编号", "违约编号", "对方当事人", "合同阶段", "违约金额", "违约原因", "处理程序", "处理结果", "违约开始时间",
       "违约结束时间", "备注", "录入人", "录入日期", "修改人", "修改日期"},
      {20, 20, 16, 12, 14, 20, 20, 30, 14, 14, 20, 12, 14, 12, 14},
      {{"htbh", "HT-9"}, {"wybh", "WY-1"}, {"wyje", 12.5}, {"wyksrq", "2025-03-01"}},
      {"HT-9", "WY-1", nullptr, nullptr, 12.5, nullptr, nullptr, nullptr, "2025-03-01", nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr}}},
    {"contractClaim",
     {{"合同编号", "索赔编号", "索赔日期", "索赔依据", "索赔方式", "索赔金额", "索赔原因", "备注", "录入人", "录入日期",
       "修改人", "修改日期"},
      {20, 20, 14, 20, 14, 14, 30, 20, 12, 14, 12, 14},
      {{"htbh", "HT-9"}, {"spbh", "SP-1"}, {"sprq", "2025-03-01"}, {"spje", 0.25}},
      {"HT-9", "SP-1", "2025-03-01", nullptr, nullptr, 0.25, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}}},
};

TEST_F(ContractRecordTest, ExportsShowTheKindsColumnsAndAmounts) {
  for (const auto& kind : RecordKindCases()) {
    SCOPED_TRACE(kind.route);
    const auto& want = kExports.at(kind.route);
    // Inserted first, so it has the lower id and must come first in the workbook.
    int64_t other = InsertRecord(kind, "HT-1", "OTHER-" + kind.route);
    ASSERT_EQ(Add(kind, want.fields)["code"], 200);
    int64_t mine = LastId(kind);
    // Shares the contract number with the added record but is not selected, so it must be absent
    // from the first export and present in the second.
    InsertRecord(kind, "HT-9", "THIRD-" + kind.route);

    // The ids are sent highest first and with spaces around them. The export trims the pieces,
    // unlike the delete, and sorts by id.
    auto reply =
        Call("POST", Base(kind) + "export", "selections=%20" + std::to_string(mine) + "%20,%20" + std::to_string(other),
             {{"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_NE(reply.HeaderValue("Content-Disposition").find("filename=\"" + kind.route + "_"), std::string::npos);
    auto book = ReadWorkbook(DownloadBytes(reply), dir_);
    ASSERT_EQ(book["rows"].size(), 3u);  // the header and the two selected records, in id order
    EXPECT_EQ(book["rows"][0], json(want.titles));
    EXPECT_EQ(book["rows"][1][0], "HT-1");
    EXPECT_EQ(book["rows"][2], want.cells);
    ASSERT_EQ(book["widths"].size(), want.widths.size());
    for (size_t i = 0; i < want.widths.size(); ++i) {
      // The stored width may be a little larger than the one asked for, but by less than one unit.
      EXPECT_GE(book["widths"][i].get<double>(), want.widths[i]) << want.titles[i];
      EXPECT_LT(book["widths"][i].get<double>(), want.widths[i] + 1) << want.titles[i];
    }

    // Without selections: the records of the contract number.
    auto byNumber =
        Call("POST", Base(kind) + "export", "htbh=HT-9", {{"Content-Type", "application/x-www-form-urlencoded"}});
    // The header, the added record and the third one; the HT-1 record stays out.
    EXPECT_EQ(ReadWorkbook(DownloadBytes(byNumber), dir_)["rows"].size(), 3u);

    // A selection without any usable id does not fall back on the contract number, an empty
    // request does not export the whole table, and an unknown id finds nothing. All three are
    // refused with the kind's message.
    const json nothing = {{"code", 500}, {"msg", kind.nothingToExport}};
    EXPECT_EQ(CallJson("POST", Base(kind) + "export", "selections=all&htbh=HT-9",
                       {{"Content-Type", "application/x-www-form-urlencoded"}}),
              nothing);
    EXPECT_EQ(CallJson("POST", Base(kind) + "export",
                       "selections=&htbh=", {{"Content-Type", "application/x-www-form-urlencoded"}}),
              nothing);
    EXPECT_EQ(CallJson("POST", Base(kind) + "export", "selections=99999",
                       {{"Content-Type", "application/x-www-form-urlencoded"}}),
              nothing);
  }
}

// The prefix and the settings switch of each numbered kind.
struct ProposalCase {
  std::string route, proposal, prefix, switchColumn;
};

TEST_F(ContractRecordTest, ProposalsContinueTheLatestNumberOfTheDay) {
  auto today = datetime::Date::Today();
  char ymd[16];
  // The date as eight digits, such as 20250301, which with the closing null fits the buffer of 16.
  std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", today.Year(), today.Month(), today.Day());
  for (const ProposalCase& p : {ProposalCase{"paymentHistory", "getSfbhAutoSet", "SF", "sfkid_add"},
                                {"contractAmendment", "getBgbhAutoSet", "BG", "htbgid_add"},
                                {"contractBreach", "getWybhAutoSet", "WY", "htwyid_add"},
                                {"contractClaim", "getSpbhAutoSet", "SP", "htspid_add"}}) {
    SCOPED_TRACE(p.route);
    // The result of find_if is used unchecked, so each route listed above must exist among the
    // kinds.
    const auto& kind = *std::find_if(RecordKindCases().begin(), RecordKindCases().end(),
                                     [&](const auto& k) { return k.route == p.route; });
    const std::string prefix = p.prefix + "-" + ymd + "-";
    // An empty argument leaves the parameter out of the request, which leaves the decision to the
    // settings switch.
    auto propose = [&](const std::string& isadd) {
      auto reply =
          CallJson("GET", "/api/files/" + p.route + "/" + p.proposal + (isadd.empty() ? "" : "?Isadd=" + isadd));
      EXPECT_EQ(reply["code"], 200);
      return reply["data"].get<std::string>();
    };
    // Turns all four switches off, so switching one on further down shows that each kind reads its
    // own column.
    Exec("UPDATE baseset SET sfkid_add = 0, htbgid_add = 0, htwyid_add = 0, htspid_add = 0");
    EXPECT_EQ(propose(""), "");
    // With the switch off, a value like yes gives no proposal, while 1 asks for a number
    // regardless of the switch.
    EXPECT_EQ(propose("yes"), "");
    EXPECT_EQ(propose("1"), prefix + "0001");
    Exec("UPDATE baseset SET " + p.switchColumn + " = 1");
    EXPECT_EQ(propose(""), prefix + "0001");

    InsertRecord(kind, "HT-1", prefix + "0100");
    InsertRecord(kind, "HT-1", prefix + "0041");  // the latest inserted counts, not the highest
    // Inserted last of the three but with another day in its number, so it must not affect today's
    // series: 0041 still leads to 0042.
    InsertRecord(kind, "HT-1", p.prefix + "-20000101-0500");
    EXPECT_EQ(propose(""), prefix + "0042");
    InsertRecord(kind, "HT-1", prefix + "9999");
    EXPECT_EQ(propose(""), prefix + "0000");  // four digits wrap
    // The last number of the day does not end in four digits, so there is nothing to count on from
    // and the proposal is empty.
    InsertRecord(kind, "HT-1", prefix + "00A1");
    EXPECT_EQ(propose(""), "");
  }
}

}  // namespace
}  // namespace cv::testing
