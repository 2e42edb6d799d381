/*
 * Holds a settlement method as an id and a text, with the table that stores it.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One settlement method.
struct PaymentSet {
  int64_t Id = 0;
  std::string Payment;

  static constexpr const char* kTable = "payment_set";
  static const dal::Fields<PaymentSet>& fields();
};

}  // namespace cv::model::baseset
