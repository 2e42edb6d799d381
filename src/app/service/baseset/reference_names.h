/*
 * Pairs each list's description with the application database and returns a ready service, so
 * callers need not match row type and description themselves. A service holds only references to
 * the two and keeps no rows between calls, so a fresh one can be made for each use. The database
 * is asked for when a function is called, not when the header is included.
 */
#pragma once
// The eleven reference lists by their own names: one tree engine or name-list engine over
// each list's description (reference_lists.cpp).
#include "app/service/baseset/name_list_service.h"
#include "app/service/baseset/reference_lists.h"
#include "app/service/baseset/tree_service.h"
#include "framework/dal/database.h"

namespace cv::service::baseset {

using ContractCategoryService = TreeService<ContractCategorySet>;
// The braces call the engine's two-argument constructor, which must stay non-explicit for this
// form of return to compile.
inline ContractCategoryService NewContractCategoryService() { return {dal::AppDB(), kContractCategories}; }
using LiableDepartmentService = TreeService<LiableDepartmentSet>;
inline LiableDepartmentService NewLiableDepartmentService() { return {dal::AppDB(), kLiableDepartments}; }
using ProjectTypeService = TreeService<ProjectTypeSet>;
inline ProjectTypeService NewProjectTypeService() { return {dal::AppDB(), kProjectTypes}; }
using PartnerCategoryService = TreeService<PartnerCategorySet>;
inline PartnerCategoryService NewPartnerCategoryService() { return {dal::AppDB(), kPartnerCategories}; }
using StatusService = NameListService<StatusSet>;
// The service stores the description by reference, so the argument has to be a lasting object such
// as kStatuses; a temporary would dangle after the return.
inline StatusService NewStatusService() { return {dal::AppDB(), kStatuses}; }
using FormService = NameListService<FormSet>;
inline FormService NewFormService() { return {dal::AppDB(), kForms}; }
using PerformanceService = NameListService<PerformanceSet>;
inline PerformanceService NewPerformanceService() { return {dal::AppDB(), kPerformances}; }
using CurrencytypeService = NameListService<CurrencytypeSet>;
inline CurrencytypeService NewCurrencytypeService() { return {dal::AppDB(), kCurrencytypes}; }
using PaymentService = NameListService<PaymentSet>;
inline PaymentService NewPaymentService() { return {dal::AppDB(), kPayments}; }
using LiablePartyService = NameListService<LiablePartySet>;
inline LiablePartyService NewLiablePartyService() { return {dal::AppDB(), kLiableParties}; }
using SalespersonService = NameListService<SalespersonSet>;
// Built like the plain name lists: the row type alone decides whether initials are written and
// filtered.
inline SalespersonService NewSalespersonService() { return {dal::AppDB(), kSalespersons}; }

}  // namespace cv::service::baseset
