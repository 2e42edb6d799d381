// What the system tables fill in themselves: defaults for empty codes on insert, and the
// creation and change times.
#include <regex>

#include "app/model/model_support.h"

namespace cv::model::testing {
namespace {

// Reads one column of the record's row straight from the table, so the tests see what was stored
// and not what the record holds. The row is found by the record's key: R must have a key field,
// and r must carry the id of its row, as the records returned by Inserted do. Only the key is
// bound; the column name goes into the SQL as text. A failed query is reported and gives an empty
// string.
template <class R>
std::string StoredText(ModelDb& m, const R& r, const std::string& column) {
  const auto* key = dal::KeyField<R>();
  auto v = m.db.Run([&](dal::Conn& c) {
    return c.Scalar("SELECT " + column + " FROM " + R::kTable + " WHERE " + std::string(key->column) + " = ?",
                    {dal::GetValue(r, *key)});
  });
  EXPECT_TRUE(v) << v.error();
  return v ? dal::ToText(*v) : "";
}

// Takes the record by value and hands back the copy that dal::Insert worked on, with the new row's
// key in it. Callers must keep the returned record, since StoredText and the edit further down
// find the row by that key.
template <class R>
R Inserted(ModelDb& m, R r) {
  auto id = m.db.Run([&](dal::Conn& c) { return dal::Insert(c, r); });
  EXPECT_TRUE(id) << id.error();
  return r;
}

TEST(SystemDefaultsTest, EmptyCodesGetTheirDefaultsOnInsert) {
  ModelDb m;
  system::SysUser user;
  user.UserName = "zhang";
  user = Inserted(m, user);
  system::SysUser woman;
  woman.UserName = "li";
  // A code that is given must survive: the default 0 may fill only an empty one.
  woman.Sex = "1";
  woman = Inserted(m, woman);
  system::SysMenu menu = Inserted(m, system::SysMenu{});
  system::SysRole role = Inserted(m, system::SysRole{});
  system::SysLogininfor login = Inserted(m, system::SysLogininfor{});
  system::SysOperLog oper = Inserted(m, system::SysOperLog{});

  struct Case {
    std::string what, stored, want;
  } cases[] = {
      {"user sex", StoredText(m, user, "sex"), "0"},
      {"user status", StoredText(m, user, "status"), "0"},
      {"given sex", StoredText(m, woman, "sex"), "1"},
      {"menu icon", StoredText(m, menu, "icon"), "#"},
      {"menu visible", StoredText(m, menu, "visible"), "0"},
      {"menu status", StoredText(m, menu, "status"), "0"},
      {"menu is_frame", StoredText(m, menu, "is_frame"), "1"},
      {"role menu_check_strictly", StoredText(m, role, "menu_check_strictly"), "1"},
      {"role status", StoredText(m, role, "status"), "0"},
      {"login-log status", StoredText(m, login, "status"), "0"},
      {"operation-log status", StoredText(m, oper, "status"), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.stored, c.want) << c.what;
}

TEST(SystemDefaultsTest, InsertStampsBothTimesAndUpdatesRefreshOnlyTheChangeTime) {
  ModelDb m;
  // The whole text has to match: 2025-03-01 08:30:00 passes, while a fraction of a second or a
  // time zone behind it would not.
  std::regex plainTime(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  std::string today = datetime::Date::Today().Format();

  system::SysRole role;
  role.RoleName = "审核";
  role = Inserted(m, role);
  for (const char* column : {"create_time", "update_time"}) {
    std::string t = StoredText(m, role, column);
    EXPECT_TRUE(std::regex_match(t, plainTime)) << column << ": " << t;
    EXPECT_EQ(t.substr(0, 10), today) << column;
  }

  // A row from long ago, then saved whole from a record that never read its times back.
  system::SysUser user;
  user.UserName = "wang";
  user.CreateTime = user.UpdateTime = *datetime::Datetime::FromFields(2000, 1, 1, 9, 0, 0);
  user = Inserted(m, user);
  // Carries only the id and the new name. Its creation time is unset, so a save that wrote every
  // column would wipe out the date in 2000 that is expected to stay.
  system::SysUser edited;
  edited.UserId = user.UserId;
  edited.UserName = "wang2";
  ASSERT_TRUE(m.db.Run([&](dal::Conn& c) { return dal::UpdateColumns(c, edited); }));
  EXPECT_EQ(StoredText(m, user, "create_time"), "2000-01-01 09:00:00");
  EXPECT_EQ(StoredText(m, user, "update_time").substr(0, 10), today);
  EXPECT_EQ(StoredText(m, user, "user_name"), "wang2");

  // A single-column update through the query refreshes it as well.
  system::SysMenu menu;
  menu.UpdateTime = *datetime::Datetime::FromFields(2000, 1, 1, 9, 0, 0);
  menu = Inserted(m, menu);
  ASSERT_TRUE(m.db.Run([&](dal::Conn& c) {
    return dal::Query<system::SysMenu>()
        .Where("menu_id = ?", {menu.MenuId})
        .Update(c, {{"perms", std::string("a:b:c")}});
  }));
  EXPECT_EQ(StoredText(m, menu, "update_time").substr(0, 10), today);
}

}  // namespace
}  // namespace cv::model::testing
