/*
 * Gives the engines' users access to the list descriptions without their values, and brings the
 * row types into this namespace so that both can be named together. The definitions include this
 * header, and the row type in each declaration ties a description to the engine instance that can
 * take it.
 */
#pragma once
// The eleven reference lists of the pick lists, one description each.
#include "app/model/baseset/contract_category_set.h"
#include "app/model/baseset/currencytype_set.h"
#include "app/model/baseset/form_set.h"
#include "app/model/baseset/liable_department_set.h"
#include "app/model/baseset/liable_party_set.h"
#include "app/model/baseset/partner_category_set.h"
#include "app/model/baseset/payment_set.h"
#include "app/model/baseset/performance_set.h"
#include "app/model/baseset/project_type_set.h"
#include "app/model/baseset/salesperson_set.h"
#include "app/model/baseset/status_set.h"
#include "app/service/baseset/reference_kinds.h"

namespace cv::service::baseset {

using model::baseset::ContractCategorySet;
using model::baseset::CurrencytypeSet;
using model::baseset::FormSet;
using model::baseset::LiableDepartmentSet;
using model::baseset::LiablePartySet;
using model::baseset::PartnerCategorySet;
using model::baseset::PaymentSet;
using model::baseset::PerformanceSet;
using model::baseset::ProjectTypeSet;
using model::baseset::SalespersonSet;
using model::baseset::StatusSet;

// `extern` matters twice: it makes these declarations rather than definitions, and it gives the
// constants external linkage, which a const at namespace scope otherwise lacks.
extern const NameListKind<StatusSet> kStatuses;
extern const NameListKind<FormSet> kForms;
extern const NameListKind<PerformanceSet> kPerformances;
extern const NameListKind<CurrencytypeSet> kCurrencytypes;
extern const NameListKind<PaymentSet> kPayments;
extern const NameListKind<LiablePartySet> kLiableParties;
extern const NameListKind<SalespersonSet> kSalespersons;

// TreeKind and NameListKind are unrelated types, so handing a tree's description to the name-list
// engine does not compile.
extern const TreeKind<LiableDepartmentSet> kLiableDepartments;
extern const TreeKind<ProjectTypeSet> kProjectTypes;
extern const TreeKind<PartnerCategorySet> kPartnerCategories;
extern const TreeKind<ContractCategorySet> kContractCategories;

}  // namespace cv::service::baseset
