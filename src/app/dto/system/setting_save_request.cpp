/*
 * Binds the settings page's body to SaveRequest through one static table of keys and members, with
 * no column names.
 */
#include "app/dto/system/setting_save_request.h"

namespace cv::dto::system {

// The key strings are the contract with the page and do not follow a renamed member: changing
// "httxDays" breaks the page even if HttxDays stays. A new setting needs both a member and an
// entry here, or this table will not bind it. Numbers, flags and text can be mixed because the
// member pointer gives the type.
const dal::Fields<SaveRequest>& SaveRequest::fields() {
  using R = SaveRequest;
  static const dal::Fields<R> f{{"", "partnerLeftWidth", &R::PartnerLeftWidth},
                                {"", "wldwidLength", &R::WldwidLength},
                                {"", "wldwidIsAdd", &R::WldwidIsAdd},
                                {"", "htidAdd", &R::HtidAdd},
                                {"", "sfkidAdd", &R::SfkidAdd},
                                {"", "htbgidAdd", &R::HtbgidAdd},
                                {"", "htwyidAdd", &R::HtwyidAdd},
                                {"", "htspidAdd", &R::HtspidAdd},
                                {"", "httxAlert", &R::HttxAlert},
                                {"", "httxDays", &R::HttxDays},
                                {"", "isNickName", &R::IsNickName},
                                {"", "isPic", &R::IsPic},
                                {"", "backgroundPicurl", &R::BackgroundPicurl},
                                {"", "isReminderLoginfo", &R::IsReminderLoginfo},
                                {"", "loginfoNumber", &R::LoginfoNumber},
                                {"", "isReminderOperinfo", &R::IsReminderOperinfo},
                                {"", "operNumber", &R::OperNumber}};
  return f;
}

}  // namespace cv::dto::system
