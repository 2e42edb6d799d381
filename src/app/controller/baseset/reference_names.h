#pragma once
// The endpoints of the eleven reference lists by their own names: one engine each over the
// list's description.
#include "app/controller/baseset/name_list_controller.h"
#include "app/controller/baseset/tree_controller.h"
#include "app/service/baseset/reference_names.h"

namespace cv::controller::baseset {

using ContractCategoryController = TreeController<service::baseset::ContractCategorySet>;
using LiableDepartmentController = TreeController<service::baseset::LiableDepartmentSet>;
using ProjectTypeController = TreeController<service::baseset::ProjectTypeSet>;
using PartnerCategoryController = TreeController<service::baseset::PartnerCategorySet>;
using StatusController = NameListController<service::baseset::StatusSet>;
using FormController = NameListController<service::baseset::FormSet>;
using PerformanceController = NameListController<service::baseset::PerformanceSet>;
using CurrencytypeController = NameListController<service::baseset::CurrencytypeSet>;
using PaymentController = NameListController<service::baseset::PaymentSet>;
using LiablePartyController = NameListController<service::baseset::LiablePartySet>;
using SalespersonController = NameListController<service::baseset::SalespersonSet>;

}  // namespace cv::controller::baseset
