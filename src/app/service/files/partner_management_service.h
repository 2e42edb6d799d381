#pragma once
// The partner register (table partner_management). The list matches the opposite way to
// the contract list: "1" asks for containment, anything else for equality, and an equal
// category takes the categories below it too.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/dto/files/partner_management_request.h"
#include "app/service/list_query.h"

namespace cv::dal {
class Conn;
class Database;
}  // namespace cv::dal

namespace cv::service::files {

class PartnerManagementService {
 public:
  using Partner = model::files::PartnerManagement;
  explicit PartnerManagementService(dal::Database& db) : DB(db) {}

  // The partners by id under the filters: without a selection (or with "all") counted,
  // then paged when `paged`; listed ids give those partners unpaged. With any selection the
  // total is the number of partners answered. A failed read is an error.
  Result<ListPage<Partner>> GetPartnerList(bool paged, const dto::files::PartnerManagementListRequest& request) const;

  // The filters (and listed ids) of the request; no order, no paging.
  dal::Query<Partner> buildQuery(const dto::files::PartnerManagementListRequest& request) const;

  // The partner of highest id with exactly this number; id 0 when none or the read fails.
  Partner GetPartnerByDwbh(const std::string& dwbh) const;
  // The partner of this id; id 0 when none or the read fails.
  Partner GetPartnerById(int64_t id) const;
  // Whether a partner has exactly this number (false when the read fails).
  bool GetPartnerByDwbhExists(const std::string& dwbh) const;

  // The next partner number, "" unless the settings switch or `isadd` is true: the number
  // of the partner inserted last plus one, left-filled with "0" to the set width (4 when
  // below 1; wider results keep their rightmost digits, so 999 at width 3 gives 000).
  // "0…1" when there is no partner or its number is empty; "" when that number is not all
  // digits or the read fails.
  std::string GetDwbhAutoSet(const std::string& isadd) const;

  // In one transaction: refuses a number a partner holds ("新增往来单位信息失败！该单位编号：
  // <dwbh> 已经存在！"), then CreatePartner.
  Status AddPartner(const dto::files::SavePartnerManagement& partner) const;
  // In one transaction: refuses a changed number (dwbh other than oldDwbh) a partner holds
  // ("修改的单位编号：<dwbh> 重复，该编号已经存在！"), then UpdatePartner.
  Status ChangePartner(const dto::files::UpdatePartnerManagementRequest& request) const;

  // Inserts every partner in order in one transaction (ids assigned by the database); the
  // first failed insert rolls the whole batch back and is returned. Returns the count.
  Result<int64_t> BatchCreatePartner(const std::vector<dto::files::SavePartnerManagement>& partners) const;
  // The same for the partners that `each` hands, one at a time, to the insert it is given
  // (a large import never holds them all); a failure that `each` returns rolls back too.
  using InsertPartner = std::function<Status(const dto::files::SavePartnerManagement&)>;
  Result<int64_t> BatchCreatePartner(const std::function<Status(const InsertPartner&)>& each) const;

  // The partners whose initials or name contain the trimmed keyword, by id; a blank keyword
  // gives none without a read. A failed read is an error.
  Result<std::vector<Partner>> SearchByKeyword(const std::string& keyword) const;

  dal::Database& DB;
};

// The writes, inside the caller's transaction; each returns the statement's failure.
// Inserts the fourteen texts under a new id.
Status CreatePartner(dal::Conn& c, dto::files::SavePartnerManagement partner);
// Writes the fourteen texts of the partner with the request's id (none there: no change).
Status UpdatePartner(dal::Conn& c, const dto::files::UpdatePartnerManagementRequest& request);
// Deletes the partners of these ids (ids of none are ignored).
Status DeletePartner(dal::Conn& c, const std::vector<int64_t>& ids);

// A service over the process-wide database.
PartnerManagementService NewPartnerManagementService();

}  // namespace cv::service::files
