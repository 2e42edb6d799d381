/*
 * Turns a table and column into the label a refusal shows, from two sources. A contract's label is
 * read from the fieldshow table on each call, so a renamed title shows at once. Other labels come
 * from one map, filled on first use from form titles, export columns, export tags and the
 * reference lists, and only read afterwards. Filling never overwrites an entry, so the order of
 * the sources decides which title wins.
 */
#include "app/service/field_labels.h"

#include <map>
#include <utility>

#include "app/dto/system/role_responses.h"
#include "app/dto/system/user_responses.h"
#include "app/model/files/contract.h"
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/payment_history.h"
#include "app/model/system/sys_role.h"
#include "app/model/system/sys_user.h"
#include "app/service/baseset/reference_lists.h"
#include "app/service/files/contract_record_kind.h"
#include "app/service/files/partner_workbook.h"
#include "common/utils/export_tag.h"
#include "framework/dal/database.h"

namespace cv::service {

namespace {

using Labels = std::map<std::pair<std::string, std::string>, std::string>;

// A contract record's fields by its export's titles, found by the fields' JSON keys.
template <class R>
void AddRecordKind(Labels& labels) {
  // A field with an empty column name is not stored and gets no label. If two export columns name
  // the same field, the first one's title stays.
  for (const auto& f : R::fields())
    for (const auto& column : files::KindOf<R>().exportColumns)
      if (!f.column.empty() && column.field == f.json) labels.emplace(std::pair(R::kTable, f.column), column.title);
}

// The stored fields by the names in the tags of the export record's fields of the same key.
template <class Export, class Stored>
void AddExportTags(Labels& labels) {
  // A stored field that the export record lacks, or whose tag carries no name, is left out of the
  // map, and FieldLabel then answers "" for it.
  for (const auto& f : Stored::fields()) {
    const dal::Field<Export>* exported = f.column.empty() ? nullptr : dal::FindField<Export>(f.column);
    if (!exported) continue;
    std::string title = utils::parseExportTag(exported->exportTag, "name");
    if (!title.empty()) labels.emplace(std::pair(Stored::kTable, f.column), title);
  }
}

// The name column is found through the kind's member pointer, so it follows the model; its label
// is the list's own noun. The initials column is added just for models that have one, while
// AddTree adds it for every tree.
template <class M>
void AddNameList(Labels& labels, const baseset::NameListKind<M>& kind) {
  labels.emplace(std::pair(M::kTable, baseset::NameField(kind.name).column), kind.noun);
  if constexpr (baseset::kHasInitials<M>) labels.emplace(std::pair(M::kTable, "pyjm"), "拼音简码");
}

// The tree dialog names a node's name "名称" whatever the tree.
template <class M>
void AddTree(Labels& labels, const baseset::TreeKind<M>& kind) {
  labels.emplace(std::pair(M::kTable, baseset::NameField(kind.name).column), "名称");
  labels.emplace(std::pair(M::kTable, "pyjm"), "拼音简码");
}

const Labels& FixedLabels() {
  // A local static is initialised once, even when several threads arrive together, and is const
  // from then on, so lookups need no lock.
  static const Labels labels = [] {
    Labels m;
    // By their forms: fields that no export shows, and those whose form says it otherwise.
    const std::pair<std::pair<const char*, const char*>, const char*> forms[] = {
        {{"sys_user", "password"}, "用户密码"},
        {{"sys_user", "email"}, "邮箱"},
        {{"sys_menu", "menu_name"}, "菜单名称"},
        {{"sys_menu", "path"}, "路由地址"},
        {{"sys_menu", "component"}, "组件路径"},
        {{"sys_menu", "query"}, "路由参数"},
        {{"sys_menu", "route_name"}, "路由名称"},
        {{"sys_menu", "perms"}, "权限字符"},
        {{"sys_menu", "icon"}, "菜单图标"},
        {{"sys_menu", "remark"}, "备注"},
        {{"custom_field_set", "new_name"}, "当前名称"},
        {{"fieldshow", "f_name"}, "显示名称"},
        {{"contract_attachments", "file_path"}, "附件"},
    };
    // These go in first because emplace leaves an existing key alone: "email" of sys_user stays
    // "邮箱" whatever title the user export's tag gives it further down. Moved below the other
    // sources, a form title would lose to theirs.
    for (const auto& [key, label] : forms) m.emplace(key, label);
    AddRecordKind<model::files::PaymentHistory>(m);
    AddRecordKind<model::files::ContractExecution>(m);
    AddRecordKind<model::files::ContractAmendment>(m);
    AddRecordKind<model::files::ContractBreach>(m);
    AddRecordKind<model::files::ContractClaim>(m);
    for (const auto& column : files::getPartnerExportFields(true))
      m.emplace(std::pair("partner_management", column.FieldName), column.FName);
    AddExportTags<dto::system::UserExportResponse, model::system::SysUser>(m);
    AddExportTags<dto::system::RoleExportResponse, model::system::SysRole>(m);
    AddNameList(m, baseset::kStatuses);
    AddNameList(m, baseset::kForms);
    AddNameList(m, baseset::kPerformances);
    AddNameList(m, baseset::kCurrencytypes);
    AddNameList(m, baseset::kPayments);
    AddNameList(m, baseset::kLiableParties);
    AddNameList(m, baseset::kSalespersons);
    AddTree(m, baseset::kContractCategories);
    AddTree(m, baseset::kLiableDepartments);
    AddTree(m, baseset::kProjectTypes);
    AddTree(m, baseset::kPartnerCategories);
    return m;
  }();
  return labels;
}

}  // namespace

std::string FieldLabel(dal::Conn* c, std::string_view table, std::string_view column) {
  if (table == model::files::Contract::kTable) {
    // Without a connection the call repeats itself on one of the application's database. The inner
    // call gets a non-null pointer, so it goes one level deep at most.
    if (!c) return dal::AppDB().Run([&](dal::Conn& own) { return FieldLabel(&own, table, column); });
    // When several rows name the column, the highest id wins: of rows 3 and 9, the title of 9 is
    // taken. A failed read gives "" and not an error, so the caller still has its own refusal to
    // report.
    auto title =
        c->Scalar("SELECT f_name FROM fieldshow WHERE t_name = 'contract' AND field_name = ? ORDER BY id DESC LIMIT 1",
                  {std::string(column)});
    return title ? dal::ToText(*title) : "";
  }
  const Labels& labels = FixedLabels();
  // The match is exact, case included, on names as the models and the table above spell them.
  auto found = labels.find(std::pair(std::string(table), std::string(column)));
  return found == labels.end() ? "" : found->second;
}

}  // namespace cv::service
