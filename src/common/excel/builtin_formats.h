#pragma once
// The number formats that workbooks refer to by id without writing their code.
#include <cstdint>
#include <string_view>

namespace cv::excel {

// The code of built-in format id, or empty when the id is not built in. The short date
// (14) reads yyyy-mm-dd, the form the imports accept, and its date-time (22) follows it.
std::string_view BuiltinFormatCode(std::uint32_t id);

}  // namespace cv::excel
