/*
 * Fills in one constant description per list, which the engines read at run time in place of code
 * written for each list. The services keep a reference to their description, so these objects must
 * outlive them; at namespace scope they last for the whole program. NameField looks up the column
 * behind the `name` pointer and throws std::logic_error when the row type's fields() does not list
 * that member. Designated initializers must follow the order of the struct's fields, and a string
 * left out is silently empty.
 */
#include "app/service/baseset/reference_lists.h"

namespace cv::service::baseset {

// The status list words its refusals its own way; the others share one wording.
const NameListKind<StatusSet> kStatuses{
    .name = &StatusSet::Status,
    .prefix = "/baseset/status",
    .listPath = "/listStatusNoPermission",
    .addPath = "/addStatus",
    .detailParam = "statusId",
    .removeParam = "statusIds",
    .perm = "baseset:status:list",
    .noun = "合同状态",
    .addTakenBefore = "新增合同状态",
    .addTakenAfter = "失败，该状态已经存在",
    .renameTakenBefore = "修改合同状态 ",
    .renameTakenAfter = " 失败，该状态名称已存在！",
    .exportPrefix = "status",
    .exportWidth = 20};
// The engine joins the two halves and the name without adding anything, so the spaces belong to
// these strings: adding a held name X answers "新增合同形式 X 失败，该名称已经存在".
const NameListKind<FormSet> kForms{
    .name = &FormSet::Form,
    .prefix = "/baseset/form",
    .listPath = "/listFormNoPermission",
    .addPath = "/addForm",
    .detailParam = "formId",
    .removeParam = "formIds",
    .perm = "baseset:form:list",
    .noun = "合同形式",
    .addTakenBefore = "新增合同形式 ",
    .addTakenAfter = " 失败，该名称已经存在",
    .renameTakenBefore = "修改合同形式 ",
    .renameTakenAfter = " 失败，该名称已存在！",
    .exportPrefix = "form",
    .exportWidth = 20};
const NameListKind<PerformanceSet> kPerformances{
    .name = &PerformanceSet::Performance,
    .prefix = "/baseset/performance",
    .listPath = "/listPerformanceNoPermission",
    .addPath = "/addPerformance",
    .detailParam = "performanceId",
    .removeParam = "performanceIds",
    .perm = "baseset:performance:list",
    .noun = "执行方式",
    .addTakenBefore = "新增执行方式 ",
    .addTakenAfter = " 失败，该名称已经存在",
    .renameTakenBefore = "修改执行方式 ",
    .renameTakenAfter = " 失败，该名称已存在！",
    .exportPrefix = "performance",
    .exportWidth = 20};
// Two of its paths write the member with a capital T.
const NameListKind<CurrencytypeSet> kCurrencytypes{
    .name = &CurrencytypeSet::Currencytype,
    .prefix = "/baseset/currencytype",
    .listPath = "/listCurrencyTypeNoPermission",
    .addPath = "/addCurrencyType",
    .detailParam = "currencytypeId",
    .removeParam = "currencytypeIds",
    .perm = "baseset:currencytype:list",
    .noun = "货币类型",
    .addTakenBefore = "新增货币类型 ",
    .addTakenAfter = " 失败，该名称已经存在",
    .renameTakenBefore = "修改货币类型 ",
    .renameTakenAfter = " 失败，该名称已存在！",
    .exportPrefix = "currencytype",
    .exportWidth = 20};
// The name column is exported at width 30 here, against 20 in the other name lists.
const NameListKind<PaymentSet> kPayments{
    .name = &PaymentSet::Payment,
    .prefix = "/baseset/payment",
    .listPath = "/listPaymentNoPermission",
    .addPath = "/addPayment",
    .detailParam = "paymentId",
    .removeParam = "paymentIds",
    .perm = "baseset:payment:list",
    .noun = "结算方式",
    .addTakenBefore = "新增结算方式 ",
    .addTakenAfter = " 失败，该名称已经存在",
    .renameTakenBefore = "修改结算方式 ",
    .renameTakenAfter = " 失败，该名称已存在！",
    .exportPrefix = "payment",
    .exportWidth = 30};
// No entry here says whether a list keeps initials: kHasInitials looks for a Pyjm member in the
// row type, and the engine fills it on every insert and rename.
const NameListKind<LiablePartySet> kLiableParties{
    .name = &LiablePartySet::LiableParty,
    .prefix = "/baseset/liableParty",
    .listPath = "/listLiablePartyNoPermission",
    .addPath = "/addLiableParty",
    .detailParam = "liablePartyId",
    .removeParam = "liablePartyIds",
    .perm = "baseset:liableParty:list",
    .noun = "责任人",
    .addTakenBefore = "新增责任人 ",
    .addTakenAfter = " 失败，该名称已经存在",
    .renameTakenBefore = "修改责任人 ",
    .renameTakenAfter = " 失败，该名称已存在！",
    .exportPrefix = "liableParty",
    .exportWidth = 20};
// Create answers with the add pair and Update with the rename pair. Update looks for a holder only
// when the name changes, so saving a row under its own name is not refused as taken.
const NameListKind<SalespersonSet> kSalespersons{
    .name = &SalespersonSet::Salesperson,
    .prefix = "/baseset/salesperson",
    .listPath = "/listSalespersonNoPermission",
    .addPath = "/addSalesperson",
    .detailParam = "salespersonId",
    .removeParam = "salespersonIds",
    .perm = "baseset:salesperson:list",
    .noun = "业务员",
    .addTakenBefore = "新增业务员 ",
    .addTakenAfter = " 失败，该名称已经存在",
    .renameTakenBefore = "修改业务员 ",
    .renameTakenAfter = " 失败，该名称已存在！",
    .exportPrefix = "salesperson",
    .exportWidth = 20};

// The liable departments add under a path of their own and delete one id under a plural
// parameter name; the partner categories have no search.
const TreeKind<LiableDepartmentSet> kLiableDepartments{
    .name = &LiableDepartmentSet::DepartName,
    .prefix = "/baseset/liableDepartment",
    .listPath = "/listLiableDepartmentNoPermission",
    .addPath = "/addLiableDepartment",
    .detailParam = "liableDepartmentId",
    .removeParam = "liableDepartmentIds",
    .perm = "baseset:liableDepartment:list",
    .searchable = true,
    .noun = "责任部门"};
// The empty addPath puts the add on POST /baseset/projectType itself.
const TreeKind<ProjectTypeSet> kProjectTypes{
    .name = &ProjectTypeSet::TypeName,
    .prefix = "/baseset/projectType",
    .listPath = "/listProjectTypeNoPermission",
    .addPath = "",
    .detailParam = "projectTypeId",
    .removeParam = "projectTypeId",
    .perm = "baseset:projectType:list",
    .searchable = true,
    .noun = "项目分类"};
// TreeService does not read `searchable`, which describes the route and the row output, so setting
// it to false does not disable SearchByKeyword. The permission string differs from the prefix and
// cannot be derived from it.
const TreeKind<PartnerCategorySet> kPartnerCategories{
    .name = &PartnerCategorySet::PartnerName,
    .prefix = "/baseset/partnerCategory",
    .listPath = "/listPartnerCategoryNoPermission",
    .addPath = "",
    .detailParam = "categoryId",
    .removeParam = "categoryId",
    .perm = "baseset:partner:list",
    .searchable = false,
    .noun = "往来单位分类"};
// The tree engine puts the space between noun and name itself, so the noun carries none: a held
// name X under the same parent answers "新增合同分类 X 失败，该名称在同一父节点下已存在".
const TreeKind<ContractCategorySet> kContractCategories{
    .name = &ContractCategorySet::CategoryName,
    .prefix = "/baseset/contractCategory",
    .listPath = "/listContractCategoryNoPermission",
    .addPath = "",
    .detailParam = "categoryId",
    .removeParam = "categoryId",
    .perm = "baseset:category:list",
    .searchable = true,
    .noun = "合同分类"};

}  // namespace cv::service::baseset
