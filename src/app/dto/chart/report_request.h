#pragma once
#include <cstdint>
#include <string>

#include "app/dto/page_request.h"
#include "framework/dal/record.h"

namespace cv::dto::chart {

// The keys of every report request, bound from the query or form: each report's definition
// picks the fields it filters by, and the rest are ignored.
struct ReportRequest : PageRequest {
  std::string SeachModle;  // "2": the text filters match exactly; anything else: contained
  std::string Htsfgd;      // "": no condition; else the archived flag as a boolean reads it
  std::string Selections;  // "" or "all": no choice; else the report's own list of choices
  bool IsCurrent = false;  // exports: true writes the requested page, false every match
  std::string RemindType;  // reminders: "starting", "ending" or "expiring"
  int64_t RemindDays = 0;  // reminders: the window in days; 0 or less means 7

  // Text filters.
  std::string Htbh;
  std::string Htmc;
  std::string Htfl;
  std::string Ssxm;
  std::string Htzt;
  std::string Zrbm;
  std::string Htjf;
  std::string Htyf;
  std::string Jsfs;
  std::string MoneyType;
  std::string Sfklx;
  std::string Sfbh;
  std::string Remarks;
  std::string Lrr;
  std::string Xgr;
  std::string Ywy;
  std::string Bgxm;
  std::string Bgq;
  std::string Bgh;
  std::string Bgsm;
  std::string Sqr;
  std::string Pzr;
  std::string Dfdsr;
  std::string Htjd;
  std::string Wyyy;
  std::string Clcx;
  std::string Cljg;
  std::string Spyj;
  std::string Spfs;
  std::string Spyy;
  std::string Zxjd;
  std::string Zrr;
  std::string Htzxqksm;

  // Lower and upper bounds.
  std::string BgrqBegin, BgrqEnd;
  std::string SqrqBegin, SqrqEnd;
  std::string PzrqBegin, PzrqEnd;
  std::string WyjeBegin, WyjeEnd;
  std::string WyksrqBegin, WyksrqEnd;
  std::string WyjsrqBegin, WyjsrqEnd;
  std::string SpjeBegin, SpjeEnd;
  std::string SprqBegin, SprqEnd;
  std::string HtjeBegin, HtjeEnd;
  std::string ZxrqBegin, ZxrqEnd;
  std::string FpjeBegin, FpjeEnd;
  std::string SjjeBegin, SjjeEnd;
  std::string SfrqBegin, SfrqEnd;
  std::string LrrqBegin, LrrqEnd;
  std::string XgrqBegin, XgrqEnd;
  std::string SqjeBegin, SqjeEnd;
  std::string WkpjeBegin, WkpjeEnd;

  static const dal::Fields<ReportRequest>& fields();
};

}  // namespace cv::dto::chart
