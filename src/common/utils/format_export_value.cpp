#include "common/utils/format_export_value.h"

namespace cv::utils {

dal::Value FormatExportValue(const dal::Value& v) {
  struct Visitor {
    dal::Value operator()(std::monostate) const { return std::string(); }
    dal::Value operator()(bool b) const { return std::string(b ? "是" : ""); }
    dal::Value operator()(double d) const { return d == 0 ? dal::Value(std::string()) : dal::Value(d); }
    dal::Value operator()(const Decimal& d) const {
      return d.IsZero() ? dal::Value(std::string()) : dal::Value(d);
    }
    dal::Value operator()(const datetime::Date& d) const { return d.Format(); }
    dal::Value operator()(const datetime::Datetime& d) const { return d.Format(); }
    dal::Value operator()(int64_t i) const { return i; }
    dal::Value operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace cv::utils
