#pragma once
#include <string>

#include "app/dto/page_request.h"
#include "framework/dal/record.h"

namespace cv::dto::files {

// The filters of the contract list, its statistics, charts and export (query or form).
// The texts are used as sent: never trimmed, dates and amounts never parsed here.
struct ContractListRequest : PageRequest {
  std::string Keyword;     // non-empty: matches number or name, and no other filter applies
  std::string SeachModle;  // "2": the text filters match exactly; anything else: containment
  std::string Htbh, Htmc, Htfl, Htzt, Htbd, Swhtwz, Ssxm, Htxs, Htzxfs, Htjf, HtjfFzr, Htyf, HtyfFzr, Htzynr, Htycqk,
      Sfklx, Jsfs, MoneyType, Zrbm, Ywy, Zrr, Lrr, Xgr, Remarks, Zdy1, Zdy2, Zdy3, Zdy4, Zdy5, Zdy6;
  std::string Htsfgd;  // "是" or "否"; any other text filters nothing
  std::string HtjeBegin, HtjeEnd, HtqdrqBegin, HtqdrqEnd, StartDateBegin, StartDateEnd, EndDateBegin, EndDateEnd,
      HtlrrqBegin, HtlrrqEnd, HtxgrqBegin, HtxgrqEnd;
  std::string Selections;  // "" the page, "all" every match, or contract ids joined by ","
  bool IsTemplate = false;

  static const dal::Fields<ContractListRequest>& fields();
};

}  // namespace cv::dto::files
