#pragma once
// The user workbook import: the first sheet is checked whole, then every row is inserted
// in one transaction, or none is.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::service::system {

class UserService;

// Imports the users of an .xlsx file's bytes, created by `operatorName` with the hash of
// the configured initial password, status "0" and no roles. Returns the count inserted, or
// the refusal in the words the page shows (row messages joined by "<br/>", or KeptTexts'
// cap once the messages and names it keeps pass it); on any refusal nothing is written.
Result<int64_t> ImportUsers(const UserService& users, std::string_view bytes, const std::string& operatorName);

// "m", "男", "male", "男性" give "0"; "f", "女", "female", "女性" give "1" (trimmed, any
// case); anything else the empty text.
std::string SexFromWord(std::string_view word);

}  // namespace cv::service::system
