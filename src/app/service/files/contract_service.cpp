/*
 * Answers the reads of contracts: the filtered list, its streamed form for exports, the bare
 * filter query and one contract by id, along with the proposal of a new number. The three list
 * methods hand their request to a shared description of filters and paging, so a filter added
 * there reaches the page, the export and the query together. The object keeps no state but its
 * database reference, which makes the methods callable in any order. The transactions that change
 * contracts are defined in contract_writes.cpp.
 */
#include "app/service/files/contract_service.h"

#include "app/service/files/daily_number.h"
#include "framework/dal/database.h"

namespace cv::service::files {

using dto::files::ContractListRequest;
using model::files::Contract;

// Built on the first call and shared by later ones; C++ makes the initialization of a local static
// safe across threads. The spec holds pointers to request members, not values, so no data of one
// request can stay in it for the next, and the returned reference remains valid while requests
// run.
static const ListSpec<ContractListRequest>& ContractList() {
  using R = ContractListRequest;
  // A range takes two entries on one column, one for each end: HtqdrqBegin 2025-01-01 with
  // HtqdrqEnd 2025-12-31 keeps contracts signed on either of those days and between them. The
  // designated initializers below must follow the order in which ListSpec declares its members, or
  // the code does not compile.
  static const ListSpec<R> spec{.filters =
                                    {
                                        {"htbh", &R::Htbh, Match::kByMode},
                                        {"htmc", &R::Htmc, Match::kByMode},
                                        {"htfl", &R::Htfl, Match::kByMode},
                                        {"htzt", &R::Htzt, Match::kByMode},
                                        {"htbd", &R::Htbd, Match::kByMode},
                                        {"swhtwz", &R::Swhtwz, Match::kByMode},
                                        {"ssxm", &R::Ssxm, Match::kByMode},
                                        {"htxs", &R::Htxs, Match::kByMode},
                                        {"htzxfs", &R::Htzxfs, Match::kByMode},
                                        {"htjf", &R::Htjf, Match::kByMode},
                                        {"htjf_fzr", &R::HtjfFzr, Match::kByMode},
                                        {"htyf", &R::Htyf, Match::kByMode},
                                        {"htyf_fzr", &R::HtyfFzr, Match::kByMode},
                                        {"htzynr", &R::Htzynr, Match::kByMode},
                                        {"htycqk", &R::Htycqk, Match::kByMode},
                                        {"sfklx", &R::Sfklx, Match::kByMode},
                                        {"jsfs", &R::Jsfs, Match::kByMode},
                                        {"money_type", &R::MoneyType, Match::kByMode},
                                        {"zrbm", &R::Zrbm, Match::kByMode},
                                        {"ywy", &R::Ywy, Match::kByMode},
                                        {"zrr", &R::Zrr, Match::kByMode},
                                        {"lrr", &R::Lrr, Match::kByMode},
                                        {"xgr", &R::Xgr, Match::kByMode},
                                        {"remarks", &R::Remarks, Match::kByMode},
                                        {"zdy1", &R::Zdy1, Match::kByMode},
                                        {"zdy2", &R::Zdy2, Match::kByMode},
                                        {"zdy3", &R::Zdy3, Match::kByMode},
                                        {"zdy4", &R::Zdy4, Match::kByMode},
                                        {"zdy5", &R::Zdy5, Match::kByMode},
                                        {"zdy6", &R::Zdy6, Match::kByMode},
                                        {"htsfgd", &R::Htsfgd, Match::kYesNo},
                                        // amounts are compared as numbers, dates by their day (both ends included)
                                        {"htje", &R::HtjeBegin, Match::kNumberFrom},
                                        {"htje", &R::HtjeEnd, Match::kNumberTo},
                                        {"htqdrq", &R::HtqdrqBegin, Match::kDayFrom},
                                        {"htqdrq", &R::HtqdrqEnd, Match::kDayTo},
                                        {"start_date", &R::StartDateBegin, Match::kDayFrom},
                                        {"start_date", &R::StartDateEnd, Match::kDayTo},
                                        {"end_date", &R::EndDateBegin, Match::kDayFrom},
                                        {"end_date", &R::EndDateEnd, Match::kDayTo},
                                        {"htlrrq", &R::HtlrrqBegin, Match::kDayFrom},
                                        {"htlrrq", &R::HtlrrqEnd, Match::kDayTo},
                                        {"htxgrq", &R::HtxgrqBegin, Match::kDayFrom},
                                        {"htxgrq", &R::HtxgrqEnd, Match::kDayTo},
                                    },
                                .order = "id",
                                .keyword = &R::Keyword,
                                .keywordColumns = {"htbh", "htmc"},
                                .mode = &R::SeachModle,
                                .modeWord = "2",
                                .selectedTotal = SelectedTotal::kRowsRead,
                                .zeroPageSizeReadsNone = true,
                                .pageByIds = true,
                                .pageFromCopy = true};
  return spec;
}

// The service borrows the database and does not own it, so making one per request costs no
// connection.
ContractService NewContractService() { return ContractService(dal::AppDB()); }

dal::Query<Contract> ContractService::buildContractQuery(const ContractListRequest& request) const {
  // Shares the list's filters but not its order or paging, so a caller that aggregates over the
  // query counts the contracts the list would show.
  return BuildListQuery<Contract>(ContractList(), request);
}

Result<ListPage<Contract>> ContractService::GetContractList(bool paged, const ContractListRequest& request) const {
  return FindList<Contract>(DB, ContractList(), request, paged);
}

Status ContractService::EachContract(bool paged, const ContractListRequest& request,
                                     const std::function<Status(const Contract&)>& onRow) const {
  // The callback runs inside DB.Run, while the database is held: a slow onRow keeps other requests
  // waiting, and an error it returns becomes the answer of the whole call.
  return DB.Run([&](dal::Conn& c) { return EachListRow<Contract>(c, ContractList(), request, paged, onRow); });
}

std::string ContractService::GetHtbhAutoSet(const std::string& isadd) const {
  // With "HT" as prefix, a proposal of 1 January 2025 looks like HT-20250101-0001. It is no
  // reservation: CreateContract checks the number again and refuses it if another contract holds
  // it by then.
  return ProposeDailyNumber(DB, "contract", "htbh", "HT", "htid_add", isadd);
}

Result<Contract> ContractService::GetContractById(int64_t id) const {
  // A missing contract is a successful result, so a caller has to test for Id == 0 before using
  // the record, as UpdateContract does; only a failed read comes back as an error.
  return DB.Run([&](dal::Conn& c) { return dal::Query<Contract>().Where("id = ?", {id}).First(c); });
}

}  // namespace cv::service::files
