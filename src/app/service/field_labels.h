#pragma once
// Fields named as the pages show them, for the refusals that name a field: a contract's by
// the title of its column in the "contract" layout (which the user may rename, and which
// carries the custom fields' labels), every other field by its title on the form and in the
// export header.
#include <string>
#include <string_view>

namespace cv::dal {
class Conn;
}

namespace cv::service {

// The label of `column` of `table`; "" for a field no page shows. The contract layout is
// read on `c`, so that a refusal inside a write's transaction reads it there, or on the
// application's database without one (a request being bound).
std::string FieldLabel(dal::Conn* c, std::string_view table, std::string_view column);

}  // namespace cv::service
