#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::files {

// One partner organisation; not linked to contracts by any key.
struct PartnerManagement {
  int64_t Id = 0;
  std::string Dwbh;
  std::string Dwmc;
  std::string Pyjm;
  std::string Flmc;  // category path, names joined by "/"
  std::string Lxr;
  std::string Lxdh;
  std::string Mobile;
  std::string Lxcz;
  std::string Lxdz;
  std::string Email;
  std::string Yhzh;
  std::string Gsfr;
  std::string Shuihao;
  std::string Remarks;

  static constexpr const char* kTable = "partner_management";
  static const dal::Fields<PartnerManagement>& fields();
};

}  // namespace cv::model::files
