#pragma once
// Shared by the record tests: the list of every table record, a record with a distinct value
// in every field, and a database that holds the record's table (the shipped one when it is
// there, else one made from the record's own fields).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/model/baseset/contract_category_set.h"
#include "app/model/baseset/currencytype_set.h"
#include "app/model/baseset/custom_field_set.h"
#include "app/model/baseset/form_set.h"
#include "app/model/baseset/liable_department_set.h"
#include "app/model/baseset/liable_party_set.h"
#include "app/model/baseset/partner_category_set.h"
#include "app/model/baseset/payment_set.h"
#include "app/model/baseset/performance_set.h"
#include "app/model/baseset/project_type_set.h"
#include "app/model/baseset/salesperson_set.h"
#include "app/model/baseset/status_set.h"
#include "app/model/files/contract.h"
#include "app/model/files/contract_amendment.h"
#include "app/model/files/contract_attachment.h"
#include "app/model/files/contract_breach.h"
#include "app/model/files/contract_claim.h"
#include "app/model/files/contract_execution.h"
#include "app/model/files/fieldshow_set.h"
#include "app/model/files/partner_management.h"
#include "app/model/files/payment_history.h"
#include "app/model/system/base_set.h"
#include "app/model/system/sys_logininfor.h"
#include "app/model/system/sys_menu.h"
#include "app/model/system/sys_oper_log.h"
#include "app/model/system/sys_role.h"
#include "app/model/system/sys_role_menu.h"
#include "app/model/system/sys_user.h"
#include "app/model/system/sys_user_role.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"
#include "support/temp_dir.h"

namespace cv::model::testing {

namespace sys = cv::model::system;
namespace fl = cv::model::files;
namespace bs = cv::model::baseset;

using AllModels =
    ::testing::Types<sys::SysUser, sys::SysRole, sys::SysMenu, sys::SysUserRole, sys::SysRoleMenu, sys::SysLogininfor,
                     sys::SysOperLog, sys::BaseSet, fl::Contract, fl::ContractExecution, fl::PaymentHistory,
                     fl::ContractAmendment, fl::ContractBreach, fl::ContractClaim, fl::ContractAttachment,
                     fl::PartnerManagement, fl::FieldshowSet, bs::ContractCategorySet, bs::LiableDepartmentSet,
                     bs::ProjectTypeSet, bs::PartnerCategorySet, bs::StatusSet, bs::FormSet, bs::PerformanceSet,
                     bs::CurrencytypeSet, bs::PaymentSet, bs::LiablePartySet, bs::SalespersonSet, bs::CustomFieldSet>;

// Every field holds a value of its own (the n-th field: 90000 + n, "值n", n.25, n500.5, a day of
// March…), so a value that lands in the wrong field shows.
template <class R>
R Filled() {
  R r{};
  int n = 0;
  for (const auto& f : R::fields()) {
    ++n;
    dal::Value v = std::visit(
        [&](auto m) -> dal::Value {
          using T = std::decay_t<decltype(std::declval<R>().*m)>;
          if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, int>) return int64_t(90000 + n);
          else if constexpr (std::is_same_v<T, double>) return n + 0.25;
          else if constexpr (std::is_same_v<T, bool>) return true;
          else if constexpr (std::is_same_v<T, std::string>) return "值" + std::to_string(n);
          else if constexpr (std::is_same_v<T, Decimal>) return *Decimal::Parse(std::to_string(n) + "500.50");
          else if constexpr (std::is_same_v<T, datetime::Date>) return *datetime::Date::FromYmd(2025, 3, n % 28 + 1);
          else return *datetime::Datetime::FromFields(2025, 3, n % 28 + 1, 8, 30, n % 60);
        },
        f.member);
    EXPECT_TRUE(dal::SetValue(r, f, v));
  }
  return r;
}

// A copy of the shipped database, open.
class ModelDb {
 public:
  ModelDb() { EXPECT_TRUE(db.Open(dir.CopySeedDb())); }

  cv::testing::TempDir dir;
  dal::Database db;
};

}  // namespace cv::model::testing
