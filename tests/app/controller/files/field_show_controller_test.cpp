/*
 * Drives the /api/files/custom endpoints as an administrator and reads the fieldshow table back
 * with SQL, so a good reply over a wrong write still fails. The tests work on contract rows the
 * fixture's database already holds, and add a report row where two tables must share a field. They
 * cover list order, renames and restores with their log rows, moves that must happen whole or not
 * at all, and the permission that writes need but reads do not.
 */
#include "app/api_fixture.h"

namespace cv::controller::files {
namespace {

using nlohmann::json;

// Replies are compared as whole objects with this and kDone, so an extra key would fail a test
// just as a wrong code does.
json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
const json kDone = {{"code", 200}, {"msg", "成功"}};

class FieldShowControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  // Needs the table as well as the field, because contract and report can each hold a row for
  // htbh.
  static int64_t RowOf(const std::string& tName, const std::string& field) {
    return Number("SELECT id FROM fieldshow WHERE t_name = ? AND field_name = ?", {tName, field});
  }
  static int64_t Place(int64_t id) { return Number("SELECT index_id FROM fieldshow WHERE id = ?", {id}); }
  static std::string Name(int64_t id) {
    auto v =
        dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar("SELECT f_name FROM fieldshow WHERE id = ?", {id}); });
    return v ? dal::ToText(*v) : "";
  }
  json Put(const std::string& path, const json& body) {
    return CallJson("PUT", "/api/files/custom" + path, body.dump());
  }
  // Joins title and type into one string so that a single comparison checks both. The highest
  // oper_id is the newest row; an empty log gives "".
  static std::string LastLog() {
    auto v = dal::AppDB().Run([](dal::Conn& c) {
      return c.Scalar("SELECT title || '|' || business_type FROM sys_oper_log ORDER BY oper_id DESC LIMIT 1");
    });
    return v ? dal::ToText(*v) : "";
  }
};

TEST_F(FieldShowControllerTest, ListsAndDetail) {
  // Position 0 puts this row at the head of the unfiltered list further down, while the lists
  // asked with tName=contract must open with their own htbh.
  Exec(
      "INSERT INTO fieldshow (t_name, field_name, f_name, is_show, f_width, index_id, align) "
      "VALUES ('report', 'htbh', '合同编号', 1, 100, 0, 'left')");
  for (const char* path : {"/list", "/listCustomNoPermission"}) {
    auto rows = CallJson("GET", std::string("/api/files/custom") + path + "?tName=contract")["data"];
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(rows[0]["fieldName"], "htbh");
    EXPECT_EQ(rows[0]["isModify"], false);
    // Equal neighbours are accepted, since a move can leave two columns on the same position.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1]["indexId"], rows[i]["indexId"]);
  }
  auto all = CallJson("GET", "/api/files/custom/list")["data"];
  EXPECT_EQ(all.size(), size_t(Number("SELECT count(*) FROM fieldshow")));
  EXPECT_EQ(all[0]["tName"], "report");  // by position only

  int64_t id = RowOf("contract", "htmc");
  EXPECT_EQ(CallJson("GET", "/api/files/custom/" + std::to_string(id))["data"]["fName"], "合同名称");
  // An id without a row and an id that is no number both answer with an empty record whose id is
  // 0, not with an error.
  EXPECT_EQ(CallJson("GET", "/api/files/custom/99999")["data"]["id"], 0);
  EXPECT_EQ(CallJson("GET", "/api/files/custom/abc")["data"]["id"], 0);
  // Has to stay at the end: once the table is gone, no other check here could read it.
  Exec("DROP TABLE fieldshow");
  EXPECT_EQ(CallJson("GET", "/api/files/custom/list?tName=contract")["code"], 500);
}

// Both rows are for the field htbh. The form carries only the contract row's id, yet the new name
// must land on both; the later restore must change only the row whose id is sent.
TEST_F(FieldShowControllerTest, ARenameReachesEveryRowOfTheFieldAndARestoreOnlyItsOwn) {
  Exec(
      "INSERT INTO fieldshow (t_name, field_name, f_name, is_show, f_width, index_id, align) "
      "VALUES ('report', 'htbh', '合同编号', 1, 100, 1, 'left')");
  int64_t mine = RowOf("contract", "htbh"), theirs = RowOf("report", "htbh");
  json form = {{"id", mine},      {"fieldName", "htbh"}, {"oldName", "合同编号"}, {"newName", "编号"},
               {"isShow", false}, {"fWidth", 120},       {"indexId", 7},          {"align", "right"}};
  EXPECT_EQ(Put("", form), kDone);
  EXPECT_EQ(LastLog(), "字段显示名称[合同编号]修改为[编号]|2");
  EXPECT_EQ(Name(mine), "编号");
  EXPECT_EQ(Name(theirs), "编号");
  EXPECT_EQ(
      Number("SELECT is_show = 0 AND f_width = 120 AND index_id = 7 AND align = 'right' FROM fieldshow WHERE id = ?",
             {mine}),
      1);

  // no new name: only the settings, and the log row still comes
  EXPECT_EQ(Put("", {{"id", mine}, {"fieldName", "htbh"}, {"oldName", "编号"}, {"indexId", 1}}), kDone);
  EXPECT_EQ(LastLog(), "字段显示名称[编号]修改为[]|2");
  EXPECT_EQ(Name(mine), "编号");
  EXPECT_EQ(Number("SELECT is_show FROM fieldshow WHERE id = ?", {mine}), 0);

  // A restore puts the row's field_name into f_name, so the shown name becomes htbh and not the
  // 合同编号 the first form gave as the old name.
  EXPECT_EQ(Put("/resotreCustomField", {{"id", mine}}), kDone);
  EXPECT_EQ(LastLog(), "恢复自定义项目名称为默认值|2");
  EXPECT_EQ(Name(mine), "htbh");
  EXPECT_EQ(Name(theirs), "编号");
  // Id 0 is answered as done, whereas a nonzero id without a row fails, as does an id sent as
  // text.
  EXPECT_EQ(Put("/resotreCustomField", {{"id", 0}}), kDone);
  EXPECT_EQ(Put("/resotreCustomField", {{"id", 99999}})["code"], 500);
  EXPECT_EQ(Put("", {{"id", "x"}})["code"], 500);
}

TEST_F(FieldShowControllerTest, AMoveShiftsTwoColumnsInOneTransaction) {
  int64_t a = RowOf("contract", "htbh"), b = RowOf("contract", "htmc");
  auto column = [](int64_t id) { return json{{"id", id}, {"tName", "contract"}}; };
  // Sets both positions directly before each case, so no case depends on what the one before it
  // left behind.
  auto places = [&](int64_t pa, int64_t pb) {
    Exec("UPDATE fieldshow SET index_id = ? WHERE id = ?", {pa, a});
    Exec("UPDATE fieldshow SET index_id = ? WHERE id = ?", {pb, b});
  };
  // A move adds or subtracts one and does not swap values: from {1, 3}, moving b up takes b to 2
  // and a to 2. Moving a down from {1, 2} gives {2, 1}. A neighbour id without a row is no error,
  // so a still goes from 1 to 0. The last case fails on its second column, whose id is text, after
  // the first was written; {1, 2} shows the rollback.
  struct Case {
    int64_t before[2];
    json body;
    json reply;
    int64_t after[2];
  } cases[] = {
      {{2, 3}, {{"upType", "up"}, {"currentColumn", column(b)}, {"previousColumn", column(a)}}, kDone, {3, 2}},
      {{1, 3}, {{"upType", "up"}, {"currentColumn", column(b)}, {"previousColumn", column(a)}}, kDone, {2, 2}},
      {{1, 2}, {{"upType", "down"}, {"currentColumn", column(a)}, {"nextColumn", column(b)}}, kDone, {2, 1}},
      {{1, 2}, {{"upType", "up"}, {"currentColumn", column(a)}, {"previousColumn", column(99999)}}, kDone, {0, 2}},
      {{1, 2}, {{"upType", "Up"}, {"currentColumn", column(a)}}, Fails("无效的 upType 值: Up"), {1, 2}},
      {{1, 2}, {{"currentColumn", column(a)}}, Fails("缺少 upType 参数"), {1, 2}},
      {{1, 2},
       {{"upType", "up"}, {"currentColumn", column(b)}, {"previousColumn", "x"}},
       Fails("参数格式错误：缺少 currentColumn 或 previousColumn"),
       {1, 2}},
      {{1, 2},
       {{"upType", "down"}, {"currentColumn", column(a)}},
       Fails("参数格式错误：缺少 currentColumn 或 nextColumn"),
       {1, 2}},
      {{1, 2},
       {{"upType", "down"},
        {"currentColumn", column(a)},
        {"nextColumn", {{"id", std::to_string(b)}, {"tName", "contract"}}}},
       Fails("列数据格式错误：缺少 id 或 tName"),
       {1, 2}},  // the first step is undone
  };
  for (const auto& c : cases) {
    places(c.before[0], c.before[1]);
    EXPECT_EQ(Put("/updateFieldIndex", c.body), c.reply) << c.body;
    EXPECT_EQ(std::pair(Place(a), Place(b)), std::pair(c.after[0], c.after[1])) << c.body;
  }
  // Neither the completed moves nor the refused ones write to the operation log, unlike renames
  // and restores.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
  // The body is valid JSON, but a string where an object is needed.
  EXPECT_EQ(Put("/updateFieldIndex", "x")["code"], 500);
}

TEST_F(FieldShowControllerTest, TheLayoutWritesNeedTheLayoutEditorsString) {
  // The right to change the layout hangs on this one menu entry: editor's role holds it and may
  // restore, viewer's role holds no menu and gets 601.
  int64_t menu = Number("SELECT menu_id FROM sys_menu WHERE perms = 'files:contract:table'");
  MakeUser("editor", {MakeRole("列设置", {menu})});
  ASSERT_EQ(LoginAs("editor", "secret12")["code"], 200);
  int64_t id = RowOf("contract", "htmc");
  EXPECT_EQ(Put("/resotreCustomField", {{"id", id}}), kDone);
  MakeUser("viewer", {MakeRole("只看", {})});
  ASSERT_EQ(LoginAs("viewer", "secret12")["code"], 200);
  EXPECT_EQ(Put("", {{"id", id}, {"newName", "x"}}), json({{"code", 601}, {"msg", "权限不足"}}));
  // Reading the list stays open to the viewer, who was just refused the write.
  EXPECT_EQ(CallJson("GET", "/api/files/custom/list?tName=contract")["code"], 200);
}

}  // namespace
}  // namespace cv::controller::files
