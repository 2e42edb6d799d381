/*
 * Holds a currency type as an id and a text, tied to its table by kTable and fields().
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One currency type.
struct CurrencytypeSet {
  int64_t Id = 0;
  std::string Currencytype;

  static constexpr const char* kTable = "currencytype_set";
  static const dal::Fields<CurrencytypeSet>& fields();
};

}  // namespace cv::model::baseset
