/*
 * Keeps the expected business routes as data and checks the router against them from several
 * sides. BasesetRows generates the repetitive rows and Joined puts the hand-written ones behind
 * them, in the order of registration. One test compares this table with BusinessRoutes() entry by
 * entry; others turn its patterns into real paths with Target and call them without a login, as a
 * user without permissions and as the administrator. The rest check the guard strings against
 * sys_menu and the matching of paths. A route that is added, moved or guarded differently needs
 * the same change in the table here.
 */
#include "app/router/router.h"

#include "app/api_fixture.h"
#include "app/controller/common/utils_controller.h"
#include "app/router/route_families.h"

namespace cv::router {
namespace {

using middleware::Templates;
using nlohmann::json;

// One expected route: the method, the path pattern below /api and the permission strings of its
// guard, where an empty list means that a login is enough. Rows are filled by position, so one
// that sets own has to spell out templates as well, even when it is the default, as
// /common/fileDelete does.
struct Row {
  std::string method, path;
  std::vector<std::string> perms;
  Templates templates = Templates::kChecked;
  bool own = false;  // the route lets the user's own data through
};

// "/baseset": each name and people list has eight routes, each tree eight (the partner
// categories seven, without search). The page's string guards the guarded read and every
// write; the pick-list reads, node and row reads and exports stay open.
std::vector<Row> BasesetRows() {
  std::vector<Row> rows;
  // The parts that vary between the flat lists. They are written out because they do not follow
  // from the prefix: currencytype is lower case in the path, but its pick list is
  // listCurrencyTypeNoPermission. id and ids are the parameter names of the single read and of the
  // delete; they matter because the patterns are compared as text.
  struct List {
    std::string prefix, noPermission, add, id, ids, perm;
  };
  // The order of the entries counts, as does that of the rows made from each: the table is
  // compared with the registered routes by index.
  for (const List& l : std::vector<List>{
           {"status", "listStatusNoPermission", "addStatus", "statusId", "statusIds", "baseset:status:list"},
           {"form", "listFormNoPermission", "addForm", "formId", "formIds", "baseset:form:list"},
           {"performance", "listPerformanceNoPermission", "addPerformance", "performanceId", "performanceIds",
            "baseset:performance:list"},
           {"currencytype", "listCurrencyTypeNoPermission", "addCurrencyType", "currencytypeId", "currencytypeIds",
            "baseset:currencytype:list"},
           {"payment", "listPaymentNoPermission", "addPayment", "paymentId", "paymentIds", "baseset:payment:list"},
           {"liableParty", "listLiablePartyNoPermission", "addLiableParty", "liablePartyId", "liablePartyIds",
            "baseset:liableParty:list"},
           {"salesperson", "listSalespersonNoPermission", "addSalesperson", "salespersonId", "salespersonIds",
            "baseset:salesperson:list"}}) {
    // For the first entry this gives /baseset/status, and from it /baseset/status/list,
    // /baseset/status/addStatus, /baseset/status/:statusId for the read and
    // /baseset/status/:statusIds for the delete.
    std::string at = "/baseset/" + l.prefix;
    // One string per list covers the guarded read, the three writes and the import, so whoever may
    // see the status page may also change it.
    rows.insert(rows.end(), {{"GET", at + "/list", {l.perm}},
                             {"GET", at + "/" + l.noPermission, {}},
                             {"POST", at + "/" + l.add, {l.perm}},
                             {"GET", at + "/:" + l.id, {}},
                             {"PUT", at, {l.perm}},
                             {"DELETE", at + "/:" + l.ids, {l.perm}},
                             {"POST", at + "/export", {}},
                             {"POST", at + "/importData", {l.perm}}});
  }
  // The parts that vary between the trees. add brings its own leading slash, because it may be
  // empty: the departments are added at /baseset/liableDepartment/addLiableDepartment, the project
  // types by a POST to /baseset/projectType itself. removeId is kept apart from id since the
  // departments' delete names its parameter in the plural, while the other trees use one name for
  // both.
  struct Tree {
    std::string prefix, list, add, id, removeId, perm;
    bool search;
  };
  // The guard strings cannot be built from the prefix either: partnerCategory is guarded by
  // baseset:partner:list and contractCategory by baseset:category:list.
  for (const Tree& t :
       std::vector<Tree>{{"liableDepartment", "listLiableDepartmentNoPermission", "/addLiableDepartment",
                          "liableDepartmentId", "liableDepartmentIds", "baseset:liableDepartment:list", true},
                         {"projectType", "listProjectTypeNoPermission", "", "projectTypeId", "projectTypeId",
                          "baseset:projectType:list", true},
                         {"partnerCategory", "listPartnerCategoryNoPermission", "", "categoryId", "categoryId",
                          "baseset:partner:list", false},
                         {"contractCategory", "listContractCategoryNoPermission", "", "categoryId", "categoryId",
                          "baseset:category:list", true}}) {
    std::string at = "/baseset/" + t.prefix;
    rows.push_back({"GET", at + "/tree", {t.perm}});
    // Stands between the tree and the pick list because the search route is registered there. Put
    // at the end of the block, it would shift the rows after the tree and fail the comparison by
    // index.
    if (t.search) rows.push_back({"GET", at + "/search", {}});
    // The last row has one segment more than the delete by id, so /clearAll/all is not taken for
    // an id and an id is not taken for it.
    rows.insert(rows.end(), {{"GET", at + "/" + t.list, {}},
                             {"POST", at + t.add, {t.perm}},
                             {"GET", at + "/:" + t.id, {}},
                             {"PUT", at, {t.perm}},
                             {"DELETE", at + "/:" + t.removeId, {t.perm}},
                             {"DELETE", at + "/clearAll/all", {t.perm}}});
  }
  // The custom fields have neither an add nor a delete route and fit neither pattern, so their
  // rows are written out. Seven lists of eight rows, three trees of eight, one of seven and these
  // four make 91 rows.
  rows.insert(rows.end(), {{"GET", "/baseset/customField/list", {"baseset:customField:list"}},
                           {"GET", "/baseset/customField/listCustomFieldNoPermission", {}},
                           {"PUT", "/baseset/customField", {"baseset:customField:list"}},
                           {"PUT", "/baseset/customField/resetAll/all", {"baseset:customField:list"}}});
  return rows;
}

// Appends rest behind first and keeps the order of both, so the generated rows take the indexes 0
// to 90 and the hand-written ones start at 91. It returns the result, which lets the table be a
// constant built in one expression.
std::vector<Row> Joined(std::vector<Row> first, const std::vector<Row>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// The business routes registered so far, as the route table gives them.
const std::vector<Row> kBusinessRoutes =
    Joined(BasesetRows(),
           {
               {"GET", "/files/contract/list", {}},
               {"GET", "/files/contract/getHtbhAutoSet", {}},
               {"POST", "/files/contract/addContract", {"files:contract:add", "files:contract:addcopy"}},
               {"GET", "/files/contract/:id", {}},
               {"POST", "/files/contract/updateContract", {"files:contract:edit"}},
               {"POST", "/files/contract/batchUpdate", {"files:contract:edit"}},
               {"DELETE", "/files/contract/:ids", {"files:contract:delete"}},
               {"GET", "/files/contract/attachments/:contractId", {}},
               {"DELETE", "/files/contract/attachments/:id", {}},
               {"POST", "/files/contract/uploadAttachment", {}},
               {"GET", "/files/custom/list", {}},
               {"GET", "/files/custom/listCustomNoPermission", {}},
               {"GET", "/files/custom/:customId", {}},
               {"PUT", "/files/custom", {"files:contract:table"}},
               {"PUT", "/files/custom/resotreCustomField", {"files:contract:table"}},
               {"PUT", "/files/custom/updateFieldIndex", {"files:contract:table"}},
               {"GET", "/files/partnerManagement/list", {"files:partnerManagement:list"}},
               {"GET", "/files/partnerManagement/search", {}},
               {"POST", "/files/partnerManagement/addPartner", {"files:partnerManagement:add"}},
               {"GET", "/files/partnerManagement/getDwbhAutoSet", {}},
               {"GET", "/files/partnerManagement/getWldwIdIsAdd", {}},
               {"GET", "/files/partnerManagement/:infoId", {}},
               {"PUT", "/files/partnerManagement/updatePartner", {"files:partnerManagement:edit"}},
               {"DELETE", "/files/partnerManagement/:infoIds", {"files:partnerManagement:delete"}},
               {"POST", "/files/partnerManagement/export", {"files:partnerManagement:export"}, Templates::kExempt},
               {"POST", "/files/partnerManagement/importData", {"files:partnerManagement:import"}},
               {"GET", "/files/contract/statistics", {}},
               {"GET", "/files/contract/dashboard", {}},
               {"GET", "/files/contract/getContractChartData", {}},
               {"POST", "/files/contract/export", {"files:contract:export"}, Templates::kExempt},
               {"POST", "/files/contract/importData", {"files:contract:import"}},
               {"GET", "/files/paymentHistory/list", {}},
               {"GET", "/files/paymentHistory/getSfbhAutoSet", {}},
               {"GET", "/files/paymentHistory/getSjjeSum", {}},
               {"GET", "/files/paymentHistory/:id", {}},
               {"POST", "/files/paymentHistory/addPaymentHistory", {"files:payment:add"}},
               {"POST", "/files/paymentHistory/updatePaymentHistory", {"files:payment:edit"}},
               {"POST", "/files/paymentHistory/export", {"files:payment:export"}},
               {"DELETE", "/files/paymentHistory/:ids", {"files:payment:delete"}},
               {"GET", "/files/contractExecution/list", {}},
               {"GET", "/files/contractExecution/:id", {}},
               {"POST", "/files/contractExecution/addContractExecution", {"files:execution:add"}},
               {"POST", "/files/contractExecution/updateContractExecution", {"files:execution:edit"}},
               {"POST", "/files/contractExecution/export", {"files:execution:export"}},
               {"DELETE", "/files/contractExecution/:ids", {"files:execution:delete"}},
               {"GET", "/files/contractAmendment/list", {}},
               {"GET", "/files/contractAmendment/getBgbhAutoSet", {}},
               {"GET", "/files/contractAmendment/:id", {}},
               {"POST", "/files/contractAmendment/addContractAmendment", {"files:amendment:add"}},
               {"POST", "/files/contractAmendment/updateContractAmendment", {"files:amendment:edit"}},
               {"POST", "/files/contractAmendment/export", {"files:amendment:export"}},
               {"DELETE", "/files/contractAmendment/:ids", {"files:amendment:delete"}},
               {"GET", "/files/contractBreach/list", {}},
               {"GET", "/files/contractBreach/getWybhAutoSet", {}},
               {"GET", "/files/contractBreach/:id", {}},
               {"POST", "/files/contractBreach/addContractBreach", {"files:breach:add"}},
               {"POST", "/files/contractBreach/updateContractBreach", {"files:breach:edit"}},
               {"POST", "/files/contractBreach/export", {"files:breach:export"}},
               {"DELETE", "/files/contractBreach/:ids", {"files:breach:delete"}},
               {"GET", "/files/contractClaim/list", {}},
               {"GET", "/files/contractClaim/getSpbhAutoSet", {}},
               {"GET", "/files/contractClaim/:id", {}},
               {"POST", "/files/contractClaim/addContractClaim", {"files:claim:add"}},
               {"POST", "/files/contractClaim/updateContractClaim", {"files:claim:edit"}},
               {"POST", "/files/contractClaim/export", {"files:claim:export"}},
               {"DELETE", "/files/contractClaim/:ids", {"files:claim:delete"}},
               {"GET", "/chart/paymentInfo/list", {}},
               {"POST", "/chart/paymentInfo/export", {"chart:paymentInfo:export"}},
               {"GET", "/chart/paymentSum/list", {}},
               {"POST", "/chart/paymentSum/export", {"chart:paymentSum:export"}},
               {"GET", "/chart/partnerSum/list", {}},
               {"POST", "/chart/partnerSum/export", {"chart:partnerSum:export"}},
               {"GET", "/chart/salespersonSum/list", {}},
               {"POST", "/chart/salespersonSum/export", {"chart:salespersonSum:export"}},
               {"GET", "/chart/executionInfo/list", {}},
               {"POST", "/chart/executionInfo/export", {"chart:executionInfo:export"}},
               {"GET", "/chart/amendmentInfo/list", {}},
               {"POST", "/chart/amendmentInfo/export", {"chart:amendmentInfo:export"}},
               {"GET", "/chart/breachInfo/list", {}},
               {"POST", "/chart/breachInfo/export", {"chart:breachInfo:export"}},
               {"GET", "/chart/claimInfo/list", {}},
               {"POST", "/chart/claimInfo/export", {"chart:claimInfo:export"}},
               {"GET", "/chart/contractRemind/list", {}},
               {"POST", "/chart/contractRemind/export", {"chart:contractRemind:export"}},
               {"GET", "/common/fileExit", {}},
               {"DELETE", "/common/fileDelete", {"system:user:add", "system:user:edit"}, Templates::kChecked, true},
               {"GET", "/common/download", {}},
               {"GET", "/common/getMenuRoleByUserId", {}},
               {"GET", "/common/getLocationInfo", {}},
               {"GET", "/common/weatherSettings", {}},
               {"GET", "/common/getPinyinInitials", {}},
               {"GET", "/common/openHelpPdf", {}},
               {"GET", "/database/backup/getLastBackupDateTime", {}},
               {"GET", "/database/backup/getBackFiles", {}},
               {"GET", "/database/backup/getAutoBackupParameters", {}},
               {"GET", "/database/backup/getBaseSet", {}},
               {"POST", "/database/backup/startBackup", {}},
               {"POST", "/database/backup/saveAutoBackupParameters", {"database:databackup:autoset"}},
               {"GET", "/database/backup/getBackupPathInfo", {}},
               {"POST", "/database/backup/deleteBackupFiles", {"database:databackup:delete"}},
               {"PUT", "/database/restore/databaseRestore", {"database:datarestore:restore"}},
               {"POST", "/database/clear/clearData", {"database:dataclear:clear"}},
               {"POST", "/database/clear/clearDataByDate", {"database:dataclear:clear"}},
               {"GET", "/system/user/list", {"system:user:list"}},
               {"GET", "/system/user/", {"system:user:add", "system:user:edit", "system:role:list"}},
               {"GET", "/system/user/:userId", {"system:user:edit", "system:user:resetPwd"}, Templates::kChecked, true},
               {"POST", "/system/user/userAvatar", {}},
               {"PUT", "/system/user/deleteUserAvatar", {"system:user:edit"}, Templates::kChecked, true},
               {"POST", "/system/user", {"system:user:add"}},
               {"PUT", "/system/user", {"system:user:edit"}},
               {"DELETE", "/system/user/:userIds", {"system:user:remove"}},
               {"POST", "/system/user/importData", {"system:user:import"}},
               {"POST", "/system/user/export", {"system:user:export"}, Templates::kExempt},
               {"PUT", "/system/user/resetPwd", {"system:user:resetPwd"}},
               {"PUT", "/system/user/editUserPwdById", {"system:user:resetPwd"}},
               {"PUT", "/system/user/resetPwdBatchByIds", {"system:user:resetPwd"}},
               {"PUT", "/system/user/changeStatus", {"system:user:edit"}},
               {"GET", "/system/user/authRole/:userId", {"system:user:role"}, Templates::kChecked, true},
               {"PUT", "/system/user/authRole", {"system:user:role"}},
               {"GET", "/system/user/profile", {}},
               {"POST", "/system/user/profile/avatar", {}},
               {"PUT", "/system/user/profile", {}},
               {"PUT", "/system/user/profile/updatePwd", {}},
               {"GET", "/system/role/list", {"system:role:list"}},
               {"GET", "/system/role/:roleId", {}},
               {"GET", "/system/role/authUser/allocatedList", {"system:role:user"}},
               {"GET", "/system/role/authUser/unallocatedList", {"system:role:user"}},
               {"POST", "/system/role", {"system:role:add"}},
               {"PUT", "/system/role", {"system:role:edit"}},
               {"DELETE", "/system/role/:roleIds", {"system:role:remove"}},
               {"PUT", "/system/role/changeStatus", {"system:role:edit"}},
               {"POST", "/system/role/export", {"system:role:export"}},
               {"PUT", "/system/role/authUser/selectAll", {"system:role:user"}},
               {"PUT", "/system/role/authUser/cancel", {"system:role:user"}},
               {"PUT", "/system/role/authUser/cancelAll", {"system:role:user"}},
               {"GET", "/system/menu/list", {"system:menu:list"}},
               {"GET", "/system/menu/treeselect", {}},
               {"GET", "/system/menu/roleMenuTreeselect/:roleId", {}},
               {"GET", "/system/menu/:menuId", {}},
               {"POST", "/system/menu", {"system:menu:add"}},
               {"PUT", "/system/menu", {"system:menu:edit"}},
               {"DELETE", "/system/menu/:menuId", {"system:menu:remove"}},
               {"GET", "/system/logininfor/list", {"system:logininfor:list"}},
               {"POST", "/system/logininfor/export", {"system:logininfor:export"}},
               {"DELETE", "/system/logininfor/clean", {"system:logininfor:remove"}},
               {"DELETE", "/system/logininfor/cleanHistory", {"system:logininfor:remove"}},
               {"DELETE", "/system/logininfor/:infoIds", {"system:logininfor:remove"}},
               {"GET", "/system/operlog/list", {"system:operlog:list"}},
               {"DELETE", "/system/operlog/clean", {"system:operlog:remove"}},
               {"DELETE", "/system/operlog/cleanHistory", {"system:operlog:remove"}},
               {"DELETE", "/system/operlog/:operIds", {"system:operlog:remove"}},
               {"POST", "/system/operlog/export", {"system:operlog:export"}},
               {"GET", "/system/setting/info", {}},
               {"POST", "/system/setting/save", {"system:setting:edit"}},
               {"POST", "/system/setting/uploadBackground", {"system:setting:edit"}},
               {"POST", "/system/setting/clearBackground", {"system:setting:edit"}},
           });

// A request path for a route pattern: parameters become ids no row has.
std::string Target(const std::string& pattern) {
  // Goes through the pattern one segment at a time, each with its leading slash. From
  // /system/role/:roleId the first two segments are copied and /:roleId becomes /99999, which
  // gives /api/system/role/99999.
  std::string target = "/api";
  size_t at = 0;
  while (at < pattern.size()) {
    // The search starts one place further on, because the character at `at` is the slash that
    // opens the current segment. Behind the last segment nothing is found, and substr then takes
    // the rest of the pattern. The closing slash of /system/user/ comes out as a segment of its
    // own and is kept, which matters because that route is a different one from /system/user.
    size_t next = pattern.find('/', at + 1);
    std::string segment = pattern.substr(at, next - at);
    target += segment.starts_with("/:") ? "/99999" : segment;
    at = next == std::string::npos ? pattern.size() : next;
  }
  return target;
}

using RouterTest = testing::ApiTest;

TEST_F(RouterTest, TheRegisteredTableIsTheRouteTable) {
  auto routes = BusinessRoutes();
  // Has to stop the test, not just report: the loop runs over the registered routes and uses the
  // same index in the table, so a longer list would read past its end.
  ASSERT_EQ(routes.size(), kBusinessRoutes.size());
  for (size_t i = 0; i < routes.size(); ++i) {
    const auto& want = kBusinessRoutes[i];
    // Compares the order too, so one row in the wrong place fails at its index even when the same
    // routes exist. The index in the message shows where the lists part.
    EXPECT_EQ(routes[i].method + " " + routes[i].path, want.method + " " + want.path) << i;
    EXPECT_EQ(routes[i].perms, want.perms) << want.path;
    EXPECT_EQ(routes[i].templates, want.templates) << want.path;
    // The table only records whether the route has such a check. Which data the check lets through
    // is not compared here.
    EXPECT_EQ(routes[i].own != nullptr, want.own) << want.path;
    EXPECT_TRUE(routes[i].handler) << want.path;
  }
}

TEST_F(RouterTest, OnlyTheLoginAnswersWithoutTheToken) {
  // The refusal is compared as a whole, so another message or an additional field in the reply
  // fails as well.
  const json refused = json::parse(R"({"code":401,"msg":"未登录"})");
  // These three need a login but are not in the business table, so they are added by hand.
  std::vector<Row> all = {{"POST", "/logout", {}}, {"GET", "/getInfo", {}}, {"GET", "/getRouters", {}}};
  all.insert(all.end(), kBusinessRoutes.begin(), kBusinessRoutes.end());
  // Must run before the login below, because the fixture keeps the token it gets and the calls
  // would no longer go out without one.
  for (const auto& route : all) EXPECT_EQ(CallJson(route.method, Target(route.path)), refused) << route.path;
  // A working login shows that the refusals above come from the absent token and not from a server
  // that turns everything away.
  EXPECT_EQ(LoginAs("admin", "admin123")["code"], 200);
}

TEST_F(RouterTest, EveryGuardRefusesAUserWithoutTheStringAndLetsUserOneThrough) {
  // The user has a role, but one made with an empty list, so the calls pass the login check and
  // can fail only for lack of the permission string.
  MakeUser("nobody", {MakeRole("无菜单", {})});
  // MakeUser is given no password here, so this line depends on secret12 being the one it sets.
  ASSERT_EQ(LoginAs("nobody", "secret12")["code"], 200);
  const json refused = json::parse(R"({"code":601,"msg":"权限不足"})");
  for (const auto& route : kBusinessRoutes) {
    // The last argument turns exceptions off. A body that is not JSON, such as a workbook, gives a
    // discarded value instead, which is no object and so does not count as a refusal.
    auto reply = json::parse(Call(route.method, Target(route.path)).body, nullptr, false);  // exports: a workbook
    if (route.perms.empty()) {
      // Unguarded handlers run: some answer 500 for the missing body, none refuses the user.
      EXPECT_FALSE(reply.is_object() && reply["code"] == 601) << route.path << reply;
    } else {
      // Routes marked own have to refuse as well: the request names the id 99999 or nothing, so
      // there is no data of the user's own to let through.
      EXPECT_EQ(reply, refused) << route.path;
    }
  }
  // Must stay ahead of the administrator's calls, because handlers that run there may write to
  // this log.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);  // no guarded handler ran

  // The second pass checks only that the guards open. The requests have no body and ids without a
  // row, so a handler may well answer with an error of its own, and any code but 601 passes.
  LoginAsAdmin();
  for (const auto& route : kBusinessRoutes) {
    auto reply = json::parse(Call(route.method, Target(route.path)).body, nullptr, false);  // exports: a workbook
    // is_object comes first because looking up a key in a discarded value would throw. In an
    // object without a code the lookup yields null, which is not 601, so such a reply passes.
    EXPECT_FALSE(reply.is_object() && reply["code"] == 601) << route.path << reply;
  }
}

TEST_F(RouterTest, TheGuardStringsAreOnTheMenuRows) {
  // Put in by name, because the loop below gathers only the strings that stand on routes.
  std::vector<std::string> perms = {controller::common::kPermViewBackups};
  // Reads the strings from the router itself and not from the table above, so a misspelt guard
  // fails here even if the table repeats the mistake. A string used by several routes is simply
  // looked up several times.
  for (const auto& route : BusinessRoutes()) perms.insert(perms.end(), route.perms.begin(), route.perms.end());
  // The count must be exactly one. A string without a row, a row of another type or status, and a
  // string on two matching rows each fail, and the message names the string.
  for (const auto& perm : perms)
    EXPECT_EQ(Number("SELECT count(*) FROM sys_menu WHERE perms = ? AND menu_type = 'F' AND status = '0'", {perm}), 1)
        << perm;
}

TEST_F(RouterTest, MatchingIsExact) {
  LoginAsAdmin();
  // A fixed segment wins over a parameter at the same place.
  EXPECT_TRUE(CallJson("GET", "/api/system/menu/treeselect")["data"].is_array());
  // An id in the same place still reaches the detail route, which answers with an object where the
  // tree answers with an array. The two types tell which handler ran.
  EXPECT_TRUE(CallJson("GET", "/api/system/menu/40101")["data"].is_object());
  // The login at the top of the test leaves a write to the login log, which is drained before the
  // next call empties that log.
  service::system::DrainLoginLogWrites();
  // Both paths also fit the pattern of a delete by ids, /:infoIds here and /:operIds in the next
  // line, so they put the rule to the test for DELETE too.
  EXPECT_EQ(CallJson("DELETE", "/api/system/logininfor/clean")["code"], 200);
  EXPECT_EQ(CallJson("DELETE", "/api/system/operlog/cleanHistory?days=1")["code"], 200);

  // Case and the trailing slash count; a method without a route is no route.
  for (auto [method, target] : {std::pair{"GET", "/api/system/menu/list/"},
                                {"GET", "/api/System/menu/list"},
                                {"GET", "/api/system/menu"},
                                {"POST", "/api/system/menu/list"},
                                {"GET", "/api/login"}}) {
    // GET /api/system/menu has routes for POST and PUT only, and /api/system/menu/list has one for
    // GET only. Both get the same plain 404 as an unknown path, not an answer that says the method
    // is wrong.
    auto reply = Call(method, target);
    EXPECT_EQ(reply.status, 404) << method << " " << target;
    EXPECT_EQ(reply.body, http::kNotFoundBody) << target;
  }
  // Without its parameter the path is a menu detail of the id "roleMenuTreeselect", read as 0.
  EXPECT_EQ(CallJson("GET", "/api/system/menu/roleMenuTreeselect")["data"]["menuId"], 0);
  // Drops the login for the last call. A known route would now answer with code 401, as the test
  // of the token shows, so a 404 means that the path was looked up before any login was asked for.
  token_.clear();
  EXPECT_EQ(Call("GET", "/api/nothing/here").status, 404);  // unmatched paths pass no login check
}

}  // namespace
}  // namespace cv::router
