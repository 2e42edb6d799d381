/*
 * Tests renaming the free fields and resetting them to their defaults. A label lives twice, in
 * custom_field_set and in each fieldshow row of the same field name, and the cases check that both
 * change together or not at all. Relabel sends the change through the route, while Text, Layouts
 * and Logs read the result back from the tables. Each test starts logged in as administrator.
 */
#include "app/controller/baseset/custom_field_controller.h"

#include "app/api_fixture.h"

namespace cv::controller::baseset {
namespace {

using nlohmann::json;

class CustomFieldControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    // The second layout row below is needed to tell "every layout" from "the first layout": zdy1
    // then has two rows, zdy2 and zdy3 one each.
    LoginAsAdmin();
    // A second list's layout that shows the first free field too.
    Exec("INSERT INTO fieldshow (t_name, field_name, f_name, is_show) VALUES ('other', 'zdy1', '自定义字段1', 1)");
  }
  json Relabel(int64_t id, const std::string& name) {
    return CallJson("PUT", "/api/baseset/customField", json{{"id", id}, {"newName", name}}.dump());
  }
  // A failed query gives "?", which none of the expected labels equals, so a read error fails the
  // comparison.
  static std::string Text(const std::string& sql) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql); });
    return v.ok() ? dal::ToText(*v) : "?";
  }
  // Joins the labels of all layouts in id order, for example "项目经理|项目经理" for the two rows of zdy1.
  // The inner query sorts so that the text does not depend on storage order.
  static std::string Layouts(const std::string& field) {
    return Text("SELECT group_concat(f_name, '|') FROM (SELECT f_name FROM fieldshow WHERE field_name = '" + field +
                "' ORDER BY id)");
  }
  static int64_t Logs(const std::string& title) {
    return Number("SELECT count(*) FROM sys_oper_log WHERE title = ? AND business_type = 2", {title});
  }
  static json Ok() { return {{"code", 200}, {"msg", "成功"}}; }
};

TEST_F(CustomFieldControllerTest, BothListRoutesAnswerEveryLabel) {
  for (const std::string path : {"/list", "/listCustomFieldNoPermission"}) {
    auto data = CallJson("GET", "/api/baseset/customField" + path)["data"];
    ASSERT_EQ(data.size(), 6u);
    EXPECT_EQ(data[0],
              (json{{"id", 1}, {"fieldName", "zdy1"}, {"oldName", "自定义字段1"}, {"newName", "自定义字段1"}}));
  }
}

TEST_F(CustomFieldControllerTest, RelabelWritesTheLabelAndEveryLayoutOfTheField) {
  EXPECT_EQ(Relabel(1, "项目经理"), Ok());
  EXPECT_EQ(Text("SELECT new_name FROM custom_field_set WHERE id = 1"), "项目经理");
  EXPECT_EQ(Layouts("zdy1"), "项目经理|项目经理");
  EXPECT_EQ(Layouts("zdy2"), "自定义字段2");
  EXPECT_EQ(Relabel(1, " 客户经理"), Ok());  // stored as sent
  EXPECT_EQ(Layouts("zdy1"), " 客户经理| 客户经理");
  // Both titles name the field by its default label.
  EXPECT_EQ(Logs("修改自定义字段[自定义字段1]现字段名称为[项目经理]"), 1);
  EXPECT_EQ(Logs("修改自定义字段[自定义字段1]现字段名称为[ 客户经理]"), 1);
  // An empty label is accepted and written like any other; there is no fallback to the default.
  EXPECT_EQ(Relabel(2, ""), Ok());
  EXPECT_EQ(Layouts("zdy2"), "");
  EXPECT_EQ(Logs("修改自定义字段[自定义字段2]现字段名称为[]"), 1);

  // A label row without a field name changes only itself.
  Exec("INSERT INTO custom_field_set (id, field_name, old_name, new_name) VALUES (9, '', '空', '空')");
  // The empty field name must not be used to look up layouts, so no fieldshow row takes the new
  // label.
  EXPECT_EQ(Relabel(9, "x"), Ok());
  EXPECT_EQ(Number("SELECT count(*) FROM fieldshow WHERE f_name = 'x'"), 0);
}

TEST_F(CustomFieldControllerTest, AnUnknownFieldChangesNothing) {
  const json refused{{"code", 500}, {"msg", "修改失败，字段不存在"}};
  EXPECT_EQ(Relabel(99, "x"), refused);
  EXPECT_EQ(Relabel(0, "x"), refused);
  // A missing id is treated like 0 and finds no field. An id of the wrong type also fails, but
  // only its code is compared.
  EXPECT_EQ(CallJson("PUT", "/api/baseset/customField", R"({"newName":"x"})"), refused);
  EXPECT_EQ(CallJson("PUT", "/api/baseset/customField", R"({"id":"one"})")["code"], 500);
  EXPECT_EQ(Number("SELECT count(*) FROM fieldshow WHERE f_name = 'x'"), 0);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(CustomFieldControllerTest, ResetAllGivesBackTheDefaultsOfTheFreeFieldsOnly) {
  Relabel(1, "甲");
  Relabel(3, "丙");
  // htbh is changed in the layout alone, to show that the reset leaves a field outside the free
  // ones untouched.
  Exec("UPDATE fieldshow SET f_name = '编号' WHERE field_name = 'htbh'");
  EXPECT_EQ(CallJson("PUT", "/api/baseset/customField/resetAll/all"), Ok());
  EXPECT_EQ(Number("SELECT count(*) FROM custom_field_set WHERE new_name <> old_name"), 0);
  EXPECT_EQ(Layouts("zdy1"), "自定义字段1|自定义字段1");
  EXPECT_EQ(Layouts("zdy3"), "自定义字段3");
  EXPECT_EQ(Layouts("htbh"), "编号");
  EXPECT_EQ(Logs("恢复自定义字段默认值"), 1);

  // With no label rows left the reset has nothing to do, but it still succeeds and writes its log
  // entry.
  Exec("DELETE FROM custom_field_set");
  EXPECT_EQ(CallJson("PUT", "/api/baseset/customField/resetAll/all"), Ok());
  EXPECT_EQ(Logs("恢复自定义字段默认值"), 2);
}

TEST_F(CustomFieldControllerTest, AFailedLayoutWriteKeepsTheLabel) {
  // The trigger makes each layout update fail. The label must then still hold its default, which
  // means the two writes stand or fall together, and no log entry may remain.
  Exec("CREATE TRIGGER refuse BEFORE UPDATE ON fieldshow BEGIN SELECT RAISE(ABORT, 'layout locked'); END");
  EXPECT_EQ(Relabel(1, "甲"), (json{{"code", 500}, {"msg", "layout locked"}}));
  EXPECT_EQ(Text("SELECT new_name FROM custom_field_set WHERE id = 1"), "自定义字段1");
  EXPECT_EQ(CallJson("PUT", "/api/baseset/customField/resetAll/all")["code"], 500);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

}  // namespace
}  // namespace cv::controller::baseset
