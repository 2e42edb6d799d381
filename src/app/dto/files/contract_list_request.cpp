/*
 * Builds the table that binds a contract-list request, from the query keys to the members, with
 * the inherited paging entries ahead of the contract filters. The table is built once and shared
 * by reference, so callers must treat it as constant. It binds only: how a filter matches, and
 * which filter wins over another, is not decided here.
 */
#include "app/dto/files/contract_list_request.h"

namespace cv::dto::files {

const dal::Fields<ContractListRequest>& ContractListRequest::fields() {
  using R = ContractListRequest;
  // The lambda lets a constant static be assembled in steps: it runs once, on the first call, and
  // its inner f is a separate local that becomes the outer one.
  static const dal::Fields<R> f = [] {
    // PageFields is instantiated with this record, since the table from PageRequest::fields() has
    // another element type and could not be extended with members of R.
    auto f = PageFields<R>();
    // Each range is two independent text entries: a request with htjeBegin=100 and no htjeEnd
    // fills HtjeBegin and leaves HtjeEnd empty, which makes an open range distinguishable from a
    // closed one.
    f.insert(f.end(), {{"", "keyword", &R::Keyword},
                       {"", "seachModle", &R::SeachModle},
                       {"", "htbh", &R::Htbh},
                       {"", "htmc", &R::Htmc},
                       {"", "htfl", &R::Htfl},
                       {"", "htzt", &R::Htzt},
                       {"", "htbd", &R::Htbd},
                       {"", "swhtwz", &R::Swhtwz},
                       {"", "ssxm", &R::Ssxm},
                       {"", "htxs", &R::Htxs},
                       {"", "htzxfs", &R::Htzxfs},
                       {"", "htjf", &R::Htjf},
                       {"", "htjfFzr", &R::HtjfFzr},
                       {"", "htyf", &R::Htyf},
                       {"", "htyfFzr", &R::HtyfFzr},
                       {"", "htzynr", &R::Htzynr},
                       {"", "htycqk", &R::Htycqk},
                       {"", "sfklx", &R::Sfklx},
                       {"", "jsfs", &R::Jsfs},
                       {"", "moneyType", &R::MoneyType},
                       {"", "zrbm", &R::Zrbm},
                       {"", "ywy", &R::Ywy},
                       {"", "zrr", &R::Zrr},
                       {"", "lrr", &R::Lrr},
                       {"", "xgr", &R::Xgr},
                       {"", "remarks", &R::Remarks},
                       {"", "zdy1", &R::Zdy1},
                       {"", "zdy2", &R::Zdy2},
                       {"", "zdy3", &R::Zdy3},
                       {"", "zdy4", &R::Zdy4},
                       {"", "zdy5", &R::Zdy5},
                       {"", "zdy6", &R::Zdy6},
                       {"", "htsfgd", &R::Htsfgd},
                       {"", "htjeBegin", &R::HtjeBegin},
                       {"", "htjeEnd", &R::HtjeEnd},
                       {"", "htqdrqBegin", &R::HtqdrqBegin},
                       {"", "htqdrqEnd", &R::HtqdrqEnd},
                       {"", "startDateBegin", &R::StartDateBegin},
                       {"", "startDateEnd", &R::StartDateEnd},
                       {"", "endDateBegin", &R::EndDateBegin},
                       {"", "endDateEnd", &R::EndDateEnd},
                       {"", "htlrrqBegin", &R::HtlrrqBegin},
                       {"", "htlrrqEnd", &R::HtlrrqEnd},
                       {"", "htxgrqBegin", &R::HtxgrqBegin},
                       {"", "htxgrqEnd", &R::HtxgrqEnd},
                       {"", "selections", &R::Selections},
                       {"", "isTemplate", &R::IsTemplate}});
    return f;
  }();
  return f;
}

}  // namespace cv::dto::files
