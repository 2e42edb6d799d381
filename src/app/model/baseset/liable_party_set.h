#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::baseset {

// One liable party with the pinyin initials of the name.
struct LiablePartySet {
  int64_t Id = 0;
  std::string LiableParty;
  std::string Pyjm;

  static constexpr const char* kTable = "liable_party_set";
  static const dal::Fields<LiablePartySet>& fields();
};

}  // namespace cv::model::baseset
