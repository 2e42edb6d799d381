#include "app/service/baseset/reference_lists.h"

namespace cv::service::baseset {

// The status list words its refusals its own way; the others share one wording.
const NameListKind<StatusSet> kStatuses{
    &StatusSet::Status, "/baseset/status", "/listStatusNoPermission", "/addStatus", "statusId", "statusIds",
    "baseset:status:list", "合同状态", "新增合同状态", "失败，该状态已经存在", "修改合同状态 ", " 失败，该状态名称已存在！",
    "status", 20};
const NameListKind<FormSet> kForms{
    &FormSet::Form, "/baseset/form", "/listFormNoPermission", "/addForm", "formId", "formIds", "baseset:form:list",
    "合同形式", "新增合同形式 ", " 失败，该名称已经存在", "修改合同形式 ", " 失败，该名称已存在！", "form", 20};
const NameListKind<PerformanceSet> kPerformances{
    &PerformanceSet::Performance, "/baseset/performance", "/listPerformanceNoPermission", "/addPerformance",
    "performanceId", "performanceIds", "baseset:performance:list", "执行方式", "新增执行方式 ", " 失败，该名称已经存在",
    "修改执行方式 ", " 失败，该名称已存在！", "performance", 20};
// Two of its paths write the member with a capital T.
const NameListKind<CurrencytypeSet> kCurrencytypes{
    &CurrencytypeSet::Currencytype, "/baseset/currencytype", "/listCurrencyTypeNoPermission", "/addCurrencyType",
    "currencytypeId", "currencytypeIds", "baseset:currencytype:list", "货币类型", "新增货币类型 ", " 失败，该名称已经存在",
    "修改货币类型 ", " 失败，该名称已存在！", "currencytype", 20};
const NameListKind<PaymentSet> kPayments{
    &PaymentSet::Payment, "/baseset/payment", "/listPaymentNoPermission", "/addPayment", "paymentId", "paymentIds",
    "baseset:payment:list", "结算方式", "新增结算方式 ", " 失败，该名称已经存在", "修改结算方式 ", " 失败，该名称已存在！",
    "payment", 30};
const NameListKind<LiablePartySet> kLiableParties{
    &LiablePartySet::LiableParty, "/baseset/liableParty", "/listLiablePartyNoPermission", "/addLiableParty",
    "liablePartyId", "liablePartyIds", "baseset:liableParty:list", "责任人", "新增责任人 ", " 失败，该名称已经存在",
    "修改责任人 ", " 失败，该名称已存在！", "liableParty", 20};
const NameListKind<SalespersonSet> kSalespersons{
    &SalespersonSet::Salesperson, "/baseset/salesperson", "/listSalespersonNoPermission", "/addSalesperson",
    "salespersonId", "salespersonIds", "baseset:salesperson:list", "业务员", "新增业务员 ", " 失败，该名称已经存在",
    "修改业务员 ", " 失败，该名称已存在！", "salesperson", 20};

// The liable departments add under a path of their own and delete one id under a plural
// parameter name; the partner categories have no search.
const TreeKind<LiableDepartmentSet> kLiableDepartments{
    &LiableDepartmentSet::DepartName, "/baseset/liableDepartment", "/listLiableDepartmentNoPermission",
    "/addLiableDepartment", "liableDepartmentId", "liableDepartmentIds", "baseset:liableDepartment:list", true,
    "责任部门"};
const TreeKind<ProjectTypeSet> kProjectTypes{
    &ProjectTypeSet::TypeName, "/baseset/projectType", "/listProjectTypeNoPermission", "", "projectTypeId",
    "projectTypeId", "baseset:projectType:list", true, "项目分类"};
const TreeKind<PartnerCategorySet> kPartnerCategories{
    &PartnerCategorySet::PartnerName, "/baseset/partnerCategory", "/listPartnerCategoryNoPermission", "", "categoryId",
    "categoryId", "baseset:partner:list", false, "往来单位分类"};
const TreeKind<ContractCategorySet> kContractCategories{
    &ContractCategorySet::CategoryName, "/baseset/contractCategory", "/listContractCategoryNoPermission", "",
    "categoryId", "categoryId", "baseset:category:list", true, "合同分类"};

}  // namespace cv::service::baseset
