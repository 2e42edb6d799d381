/*
 * Binds the operation-log filters from request keys and maps log rows from columns to JSON keys.
 * The six filters go through WithSortedPageFields, which returns the list for the whole request
 * including its sorted-page base. Row descriptors are listed directly, as that struct has no base.
 */
#include "app/dto/system/operlog_list.h"

namespace cv::dto::system {

const dal::Fields<OperLogListRequest>& OperLogListRequest::fields() {
  using R = OperLogListRequest;
  static const dal::Fields<R> f = dto::WithSortedPageFields<R>({{"", "title", &R::Title},
                                                                {"", "operName", &R::OperName},
                                                                {"", "businessType", &R::BusinessType},
                                                                {"", "status", &R::Status},
                                                                {"", "operTimeBegin", &R::OperTimeBegin},
                                                                {"", "operTimeEnd", &R::OperTimeEnd}});
  return f;
}

// BusinessType is a number in the row but text in the filter, so the same JSON key has different
// types in the two tables.
const dal::Fields<OperLogListResponse>& OperLogListResponse::fields() {
  using R = OperLogListResponse;
  static const dal::Fields<R> f{{"oper_id", "operId", &R::OperId},
                                {"title", "title", &R::Title},
                                {"business_type", "businessType", &R::BusinessType},
                                {"oper_name", "operName", &R::OperName},
                                {"status", "status", &R::Status},
                                {"oper_time", "operTime", &R::OperTime}};
  return f;
}

}  // namespace cv::dto::system
