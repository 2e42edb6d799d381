/*
 * Reads and writes the partner register. The list and buildQuery share the filter table
 * PartnerList, so both select alike. The writes are free functions on a caller's connection;
 * AddPartner, ChangePartner and BatchCreatePartner open the transaction around them. The first two
 * also look the number up inside that transaction before they write, while CreatePartner and the
 * batch insert do no such lookup and leave it to their caller.
 */
#include "app/service/files/partner_management_service.h"

#include <algorithm>

#include "app/service/files/daily_number.h"
#include "app/service/workbook_rows.h"
#include "common/utils/padding.h"
#include "framework/dal/database.h"

namespace cv::service::files {

using dto::files::PartnerManagementListRequest;
using dto::files::SavePartnerManagement;
using Partner = PartnerManagementService::Partner;

// The table is built on the first call and shared by later ones. Each filter ties a column to the
// request member holding its text; flmc is the one column matched as a path, which lets a category
// take in those below it.
static const ListSpec<PartnerManagementListRequest>& PartnerList() {
  using R = PartnerManagementListRequest;
  static const ListSpec<R> spec{.filters = {{"dwbh", &R::Dwbh, Match::kByMode},
                                            {"dwmc", &R::Dwmc, Match::kByMode},
                                            {"pyjm", &R::Pyjm, Match::kByMode},
                                            {"flmc", &R::Flmc, Match::kPathByMode},
                                            {"lxr", &R::Lxr, Match::kByMode},
                                            {"lxdh", &R::Lxdh, Match::kByMode},
                                            {"mobile", &R::Mobile, Match::kByMode},
                                            {"lxcz", &R::Lxcz, Match::kByMode},
                                            {"lxdz", &R::Lxdz, Match::kByMode},
                                            {"email", &R::Email, Match::kByMode},
                                            {"yhzh", &R::Yhzh, Match::kByMode},
                                            {"gsfr", &R::Gsfr, Match::kByMode},
                                            {"shuihao", &R::Shuihao, Match::kByMode},
                                            {"remarks", &R::Remarks, Match::kByMode}},
                                .order = "id ASC",
                                .mode = &R::SeachModle,
                                .modeWord = "1",
                                .modeWordIsExact = false,
                                .selectedTotal = SelectedTotal::kRowsRead,
                                .zeroPageSizeReadsNone = true};
  return spec;
}

PartnerManagementService NewPartnerManagementService() { return PartnerManagementService(dal::AppDB()); }

dal::Query<Partner> PartnerManagementService::buildQuery(const PartnerManagementListRequest& request) const {
  return BuildListQuery<Partner>(PartnerList(), request);
}

Result<ListPage<Partner>> PartnerManagementService::GetPartnerList(bool paged,
                                                                   const PartnerManagementListRequest& request) const {
  return FindList<Partner>(DB, PartnerList(), request, paged);
}

// Turns a failed read into the same zero record that an empty result gives, so callers can only
// test Id for 0 and cannot tell the two apart.
static Partner FirstOrZero(dal::Database& db, const dal::Query<Partner>& query) {
  auto found = db.Run([&](dal::Conn& c) { return query.First(c); });
  return found ? *found : Partner{};
}

Partner PartnerManagementService::GetPartnerByDwbh(const std::string& dwbh) const {
  return FirstOrZero(DB, dal::Query<Partner>().Where("dwbh = ?", {dwbh}).Order("id DESC"));
}

Partner PartnerManagementService::GetPartnerById(int64_t id) const {
  return FirstOrZero(DB, dal::Query<Partner>().Where("id = ?", {id}));
}

bool PartnerManagementService::GetPartnerByDwbhExists(const std::string& dwbh) const {
  auto n = DB.Run([&](dal::Conn& c) { return dal::Query<Partner>().Where("dwbh = ?", {dwbh}).Count(c); });
  return n && *n > 0;
}

std::string PartnerManagementService::GetDwbhAutoSet(const std::string& isadd) const {
  if (!SettingSwitch(DB, "wldwid_is_add") && !IsTrueWord(isadd)) return "";
  auto width = DB.Run([](dal::Conn& c) { return c.Scalar("SELECT wldwid_length FROM baseset ORDER BY id LIMIT 1"); });
  const int64_t* set = width ? std::get_if<int64_t>(&*width) : nullptr;
  // A failed read, a value that is not an integer, or a width outside 1 to 64 falls back to 4; the
  // range also keeps the cast to int from losing digits.
  int n = set && *set >= 1 && *set <= 64 ? int(*set) : 4;
  // The latest partner is the one of highest id, not of highest number: if id 7 holds 0900 and id
  // 8 holds 0012, the proposal is 0013. It may therefore be a number already held, which
  // AddPartner refuses.
  auto latest =
      DB.Run([](dal::Conn& c) { return c.Query("SELECT dwbh FROM partner_management ORDER BY id DESC LIMIT 1"); });
  if (!latest) return "";
  std::string number = latest->empty() ? "" : dal::ToText(latest->front().values.front());
  if (number.empty()) return utils::Padl("1", n, '0');
  bool digits = std::all_of(number.begin(), number.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  // more digits than a 64-bit number holds do not read as one
  if (!digits || number.size() > 18) return "";
  // At width 4, 0099 reads as 99 and becomes 0100; the padding restores the zeros lost in the
  // conversion. No more than 18 digits get here, so neither std::stoll nor the addition can
  // overflow.
  return utils::Padl(std::to_string(std::stoll(number) + 1), n, '0');
}

Status CreatePartner(dal::Conn& c, SavePartnerManagement partner) {
  // Clears an id that came with the data, so that it cannot choose the new row's key. The
  // parameter is a copy, so the caller's record keeps its own.
  partner.Id = 0;
  auto id = dal::Insert(c, partner);
  return id ? Status::Ok() : id.status();
}

Status UpdatePartner(dal::Conn& c, const dto::files::UpdatePartnerManagementRequest& request) {
  // The cast makes UpdateColumns work from the fields of Partner, not from the request type as a
  // whole.
  auto changed = dal::UpdateColumns(c, static_cast<const Partner&>(request));
  return changed ? Status::Ok() : changed.status();
}

Status DeletePartner(dal::Conn& c, const std::vector<int64_t>& ids) {
  // Returning here means no DELETE is ever built from an empty id list.
  if (ids.empty()) return Status::Ok();
  auto gone = dal::Query<Partner>().WhereIn("id", std::vector<dal::Value>(ids.begin(), ids.end())).Delete(c);
  return gone ? Status::Ok() : gone.status();
}

// Whether a partner holds exactly that number.
static Result<bool> NumberTaken(dal::Conn& c, const std::string& dwbh) {
  // Counts on the caller's connection, so the answer belongs to the same transaction as the write
  // that follows. Unlike GetPartnerByDwbhExists it passes a failed read on, because a write must
  // not go ahead on a check that gave no answer.
  auto n = dal::Query<Partner>().Where("dwbh = ?", {dwbh}).Count(c);
  if (!n) return n.status();
  return *n > 0;
}

Status PartnerManagementService::AddPartner(const SavePartnerManagement& partner) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto taken = NumberTaken(c, partner.Dwbh);
    if (!taken) return taken.status();
    if (*taken) return Status::Error("新增往来单位信息失败！该单位编号：" + partner.Dwbh + " 已经存在！");
    return CreatePartner(c, partner);
  });
}

Status PartnerManagementService::ChangePartner(const dto::files::UpdatePartnerManagementRequest& request) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    // An unchanged number is not looked up: the partner's own row holds it and would make it count
    // as taken. Changing 0007 to 0008 is looked up, keeping 0007 is not.
    if (request.Dwbh != request.OldDwbh) {
      auto taken = NumberTaken(c, request.Dwbh);
      if (!taken) return taken.status();
      if (*taken) return Status::Error("修改的单位编号：" + request.Dwbh + " 重复，该编号已经存在！");
    }
    return UpdatePartner(c, request);
  });
}

Result<int64_t> PartnerManagementService::BatchCreatePartner(const std::vector<SavePartnerManagement>& partners) const {
  // Goes through the callback form, so both forms share one transaction and one way of counting.
  return BatchCreatePartner([&](const InsertPartner& insert) {
    for (const auto& p : partners)
      if (auto one = insert(p); !one) return one;
    return Status::Ok();
  });
}

// The callback must hand back the status of a failed insert: the transaction is judged by what the
// callback returns, so answering Ok after a failure would not roll back the partners already
// inserted. The count rises only for inserts that succeeded and is returned only when the whole
// transaction did.
Result<int64_t> PartnerManagementService::BatchCreatePartner(
    const std::function<Status(const InsertPartner&)>& each) const {
  int64_t count = 0;
  auto s = DB.Transaction([&](dal::Conn& c) {
    return each([&](const SavePartnerManagement& p) {
      auto one = CreatePartner(c, p);
      if (one) ++count;
      return one;
    });
  });
  if (!s) return s;
  return count;
}

Result<std::vector<Partner>> PartnerManagementService::SearchByKeyword(const std::string& keyword) const {
  std::string word = Trimmed(keyword);
  // Without this return a blank keyword would become the pattern %%, which matches every text that
  // is not NULL.
  if (word.empty()) return std::vector<Partner>{};
  std::string like = "%" + word + "%";
  return DB.Run([&](dal::Conn& c) {
    return dal::Query<Partner>().Where("pyjm LIKE ? OR dwmc LIKE ?", {like, like}).Order("id").Find(c);
  });
}

}  // namespace cv::service::files
