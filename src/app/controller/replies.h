#pragma once
// The answers every handler ends with.
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::http {
class Context;
}

namespace cv::utils {
class ExcelExporter;
}

namespace cv::controller {

// Code 500 with `msg`.
void Fail(http::Context& ctx, std::string msg);

// Code 200 "成功" when `s` is ok, else code 500 with its message.
void AnswerStatus(http::Context& ctx, const Status& s);

// Sends `exporter`, filled with its rows and columns, as the download "<prefix>_<ms>.xlsx";
// code 500 with the exporter's message when it fails.
void SendWorkbook(http::Context& ctx, std::string_view prefix, utils::ExcelExporter& exporter);

// Whether `s` is ok; when not, code 500 with its message has been answered.
bool Allowed(http::Context& ctx, const Status& s);

}  // namespace cv::controller
