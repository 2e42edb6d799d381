/*
 * Exercises the partnerManagement endpoints, and a few service look-ups directly, against the
 * partner_management table. Rows are usually placed by SQL, which also allows duplicates the
 * endpoint would refuse; replies are then checked together with the stored rows and the operation
 * log. The tests cover filtering and paging, the proposed next number, and the life of a partner
 * from creation to removal. Ids are predictable only because each test starts with an empty
 * partner table.
 */
#include "app/api_fixture.h"
#include "app/service/files/partner_management_service.h"

namespace cv::controller::files {
namespace {

using nlohmann::json;

class PartnerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  // Each row gets the contact 'lx', which lets the filter cases tell an exact match (lxr=lx finds
  // all) from a partial one (lxr=l finds none).
  static void AddPartner(const std::string& dwbh, const std::string& dwmc, const std::string& flmc = "",
                         const std::string& pyjm = "") {
    Exec("INSERT INTO partner_management (dwbh, dwmc, flmc, pyjm, lxr) VALUES (?, ?, ?, ?, 'lx')",
         {dwbh, dwmc, flmc, pyjm});
  }

  // Returns the ids in reply order with the total. A reply without a total gives -1, so it cannot
  // pass for a total of 0.
  std::pair<std::vector<int64_t>, int64_t> List(const std::string& query) {
    auto reply = CallJson("GET", "/api/files/partnerManagement/list?" + query);
    EXPECT_EQ(reply["code"], 200) << query << reply;
    std::vector<int64_t> ids;
    for (const auto& r : reply["rows"]) ids.push_back(r["id"]);
    return {ids, reply.value("total", int64_t(-1))};
  }

  // The fallback "?" keeps a missing data key apart from "", which is a real answer meaning that
  // no number is proposed.
  std::string Proposal(const std::string& isadd = "1") {
    auto reply = CallJson("GET", "/api/files/partnerManagement/getDwbhAutoSet?Isadd=" + isadd);
    EXPECT_EQ(reply["code"], 200) << reply;
    return reply.value("data", "?");
  }

  static json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
  static json Ok() { return {{"code", 200}, {"msg", "成功"}}; }
};

TEST_F(PartnerTest, FiltersMatchExactlyUnlessModeOneAndACategoryTakesItsSubtree) {
  AddPartner("001", "甲公司", "供货商");                 // 1
  AddPartner("002", "乙公司", "供货商/原材料");          // 2
  AddPartner("003", "甲公司分部", "供货商二");           // 3
  AddPartner("004", "丙", "客户/供货商");                // 4
  // Both words are percent-encoded because they go straight into the query string.
  std::string supplier = "%E4%BE%9B%E8%B4%A7%E5%95%86";  // 供货商
  std::string jia = "%E7%94%B2%E5%85%AC%E5%8F%B8";       // 甲公司
  // Without seachModle=1, flmc=供货商 takes the category itself (1) and what lies below its slash
  // (2). It leaves out 供货商二 (3), which only starts alike, and 客户/供货商 (4), which sits under another
  // parent. Mode 1 finds the text anywhere, hence all four. With selections, total counts the rows
  // returned: 3 of the 4 for "all" with a page of three. Unreadable ids are dropped, and if none
  // is left every row comes back despite pageSize=1.
  struct Case {
    std::string query;
    std::vector<int64_t> ids;
    int64_t total;
  } cases[] = {
      {"pageSize=10", {1, 2, 3, 4}, 4},
      {"pageSize=10&flmc=" + supplier, {1, 2}, 2},
      {"pageSize=10&flmc=" + supplier + "&seachModle=2", {1, 2}, 2},
      {"pageSize=10&flmc=" + supplier + "&seachModle=0", {1, 2}, 2},
      {"pageSize=10&flmc=" + supplier + "&seachModle=1", {1, 2, 3, 4}, 4},
      {"pageSize=10&dwmc=" + jia, {1}, 1},
      {"pageSize=10&dwmc=" + jia + "&seachModle=1", {1, 3}, 2},
      {"pageSize=10&dwmc=" + jia + "&flmc=" + supplier, {1}, 1},  // the subtree rule stays in its parentheses
      {"pageSize=10&dwbh=00&seachModle=1&lxr=lx", {1, 2, 3, 4}, 4},
      {"pageSize=10&lxr=l", {}, 0},
      {"pageSize=10&dwbh=%20001", {}, 0},  // untrimmed
      {"pageNum=2&pageSize=3", {4}, 4},
      {"", {}, 4},  // no page size: no rows, the full total
      {"pageNum=1&pageSize=0", {}, 4},
      {"pageNum=1&pageSize=2", {1, 2}, 4},
      {"pageNum=1&pageSize=3&selections=all", {1, 2, 3}, 3},
      {"pageSize=1&selections=3,x", {3}, 1},
      {"pageSize=1&selections=x", {1, 2, 3, 4}, 4},
      {"pageSize=10&dwmc='%20OR%201=1%20--", {}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.query), std::pair(c.ids, c.total)) << c.query;
  // every one of the fourteen filters reaches its column
  for (const char* column : {"dwbh", "dwmc", "pyjm", "flmc", "lxr", "lxdh", "mobile", "lxcz", "lxdz", "email", "yhzh",
                             "gsfr", "shuihao", "remarks"}) {
    // The name is joined into the SQL because a column cannot be a bound parameter; the names come
    // from the list above.
    Exec(std::string("UPDATE partner_management SET ") + column + " = 'only-here' WHERE id = 3");
    EXPECT_EQ(List(std::string("pageSize=10&") + column + "=only-here").first, std::vector<int64_t>{3}) << column;
    // "y-he" lies inside "only-here", so only a search for contained text can find it.
    EXPECT_EQ(List(std::string("pageSize=10&seachModle=1&") + column + "=y-he").first, std::vector<int64_t>{3})
        << column;
    // Clearing the column leaves the marker in one column at a time, so a filter wired to the
    // wrong column finds nothing.
    Exec(std::string("UPDATE partner_management SET ") + column + " = '' WHERE id = 3");
  }
}

TEST_F(PartnerTest, AFailedReadAnswersItsText) {
  Exec("DROP TABLE partner_management");
  auto reply = CallJson("GET", "/api/files/partnerManagement/list?pageSize=10");
  EXPECT_EQ(reply["code"], 500);
  // The reply passes on the database's own message, recognised here by the table name in it.
  EXPECT_NE(reply["msg"].get<std::string>().find("partner_management"), std::string::npos) << reply;
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/search?keyword=a")["code"], 500);
}

TEST_F(PartnerTest, NumberProposalWidthFallbackAndWrap) {
  // Isadd=1 asks for a number even while the stored switch is off. Once the switch is on, an empty
  // Isadd is enough.
  EXPECT_EQ(Proposal("0"), "");  // the switch is off and Isadd is no true word
  EXPECT_EQ(Proposal("yes"), "");
  EXPECT_EQ(Proposal("1"), "0001");  // width 0: 4
  Exec("UPDATE baseset SET wldwid_is_add = 1");
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/getWldwIdIsAdd")["data"], true);
  EXPECT_EQ(Proposal(""), "0001");
  // The latest number plus one is padded to the width: 000123 gives 000124. At width 3, 999
  // becomes 1000 and keeps its last three digits, 000. Widths 0 and -2 fall back to 4, so 7 gives
  // 0008 and 12 gives 0013. An empty number counts as zero and gives 001, while A-7 cannot be
  // counted on and gives "".
  struct Case {
    int width;
    const char* latest;
    const char* proposal;
  } cases[] = {{6, "000123", "000124"}, {3, "041", "042"}, {3, "999", "000"}, {4, "9999", "0000"},
               {0, "7", "0008"},        {3, "A-7", ""},    {3, "", "001"},    {-2, "12", "0013"}};
  // Partners from earlier rounds stay in the table, so each result also shows that only the newest
  // row is used.
  for (const auto& c : cases) {
    Exec("UPDATE baseset SET wldwid_length = ?", {int64_t(c.width)});
    AddPartner(c.latest, "p");
    EXPECT_EQ(Proposal(), c.proposal) << c.width << " " << c.latest;
  }
  // the most recently inserted partner counts, whatever the older ones hold
  AddPartner("B-1", "p");
  EXPECT_EQ(Proposal(), "");
}

TEST_F(PartnerTest, CreateUpdateDetailRemoveAndSearch) {
  // The id 99 is sent to show that it is ignored: the stored row gets its own.
  json body = {{"id", 99},       {"dwbh", "0001"},   {"dwmc", "张三商贸"}, {"pyjm", "zssm"},
               {"flmc", "客户"}, {"email", "a@b.c"}, {"remarks", "r"}};
  EXPECT_EQ(CallJson("POST", "/api/files/partnerManagement/addPartner", body.dump()), Ok());
  EXPECT_EQ(CallJson("POST", "/api/files/partnerManagement/addPartner", body.dump()),
            Fails("新增往来单位信息失败！该单位编号：0001 已经存在！"));
  EXPECT_EQ(CallJson("POST", "/api/files/partnerManagement/addPartner", "{\"dwbh\": [1]}")["code"], 500);
  int64_t id = Number("SELECT id FROM partner_management WHERE dwbh = '0001'");
  EXPECT_NE(id, 99);
  // Exactly one log row also proves that the refused second post logged nothing under this title.
  EXPECT_EQ(
      Number("SELECT count(*) FROM sys_oper_log WHERE title = '新增往来单位记录[张三商贸]' AND business_type = 1"), 1);

  auto detail = CallJson("GET", "/api/files/partnerManagement/" + std::to_string(id));
  EXPECT_EQ(detail["data"]["dwmc"], "张三商贸");
  EXPECT_EQ(detail["data"]["email"], "a@b.c");
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/abc")["data"]["id"], 0);
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/777")["data"]["dwmc"], "");

  AddPartner("0002", "李四", "", "ls");
  // Read before the second 0002 goes in, so other stays the id of the lower of the two.
  int64_t other = Number("SELECT max(id) FROM partner_management");
  // look-ups by number take the highest id
  AddPartner("0002", "李四二", "", "ls2");
  auto service = service::files::NewPartnerManagementService();
  EXPECT_EQ(service.GetPartnerByDwbh("0002").Dwmc, "李四二");  // the highest id
  EXPECT_EQ(service.GetPartnerByDwbh("none").Id, 0);
  EXPECT_EQ(service.GetPartnerById(other).Dwmc, "李四");
  EXPECT_TRUE(service.GetPartnerByDwbhExists("0002"));
  // 000 begins three stored numbers but equals none, so the check compares whole numbers.
  EXPECT_FALSE(service.GetPartnerByDwbhExists("000"));
  json update = {{"id", other}, {"dwbh", "0001"}, {"oldDwbh", "0002"}, {"dwmc", "李四"}};
  EXPECT_EQ(CallJson("PUT", "/api/files/partnerManagement/updatePartner", update.dump()),
            Fails("修改的单位编号：0001 重复，该编号已经存在！"));
  // Two rows already hold 0002, yet the update passes because the number equals oldDwbh; a
  // duplicate is refused only when the number changes.
  update = {{"id", other}, {"dwbh", "0002"}, {"oldDwbh", "0002"}, {"dwmc", "李四改"}};
  EXPECT_EQ(CallJson("PUT", "/api/files/partnerManagement/updatePartner", update.dump()), Ok());
  // The form has no pyjm, and the stored 'ls' becomes empty: an update writes the whole partner,
  // not just the fields sent.
  EXPECT_EQ(Number("SELECT count(*) FROM partner_management WHERE id = ? AND dwmc = '李四改' AND pyjm = ''", {other}),
            1);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE title = '修改往来单位记录[李四改]' AND business_type = 2"),
            1);

  // The keyword is trimmed, then found in the short code zssm.
  auto search = CallJson("GET", "/api/files/partnerManagement/search?keyword=%20zs%20");
  ASSERT_EQ(search["data"].size(), 1u) << search;
  EXPECT_EQ(search["data"][0]["dwmc"], "张三商贸");
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/search?keyword=%E6%9D%8E")["data"].size(), 2u);  // 李
  // A keyword of blanks alone gives no partners, not all of them.
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/search?keyword=%20%20")["data"], json::array());

  // every piece must read, untrimmed; then only found partners are named
  auto bad = CallJson("DELETE", "/api/files/partnerManagement/" + std::to_string(id) + ",%20" + std::to_string(other));
  EXPECT_EQ(bad["code"], 500);
  EXPECT_EQ(bad["msg"].get<std::string>().rfind(" " + std::to_string(other) + "转换失败：", 0), 0u) << bad;
  // The first id was readable, but all pieces are read before anything is deleted, so the three
  // rows remain.
  EXPECT_EQ(Number("SELECT count(*) FROM partner_management"), 3);
  EXPECT_EQ(CallJson("DELETE", "/api/files/partnerManagement/" + std::to_string(id) + ",999," + std::to_string(other)),
            Ok());
  EXPECT_EQ(Number("SELECT count(*) FROM partner_management"), 1);
  // One log row covers the whole request, with the names in the order of the ids; 999 is passed
  // over without a trace.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE title = '删除往来单位记录[张三商贸], [李四改]' AND "
                   "business_type = 3"),
            1);
}

}  // namespace
}  // namespace cv::controller::files
