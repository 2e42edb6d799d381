#include "app/service/system/user_import.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/service/system/user_service.h"
#include "app/service/system/user_service_password.h"
#include "app/service/workbook_rows.h"
#include "common/excel/uploaded_workbook.h"
#include "config/config.h"
#include "framework/dal/column_lengths.h"
#include "framework/dal/database.h"

namespace cv::service::system {

using dto::system::SaveUser;

std::string SexFromWord(std::string_view word) {
  std::string w = Trimmed(word);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which the
  // bytes of the Chinese words can be as plain char.
  std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (w == "m" || w == "男" || w == "male" || w == "男性") return "0";
  if (w == "f" || w == "女" || w == "female" || w == "女性") return "1";
  return {};
}

namespace {

// The column of each known header; the last of repeated headers counts.
struct Columns {
  std::map<std::string, size_t> at;
  // An absent header and a row too short both give empty text, so optional columns may be left out
  // of the sheet.
  std::string Cell(const std::vector<std::string>& row, const std::string& header) const {
    auto it = at.find(header);
    if (it == at.end() || it->second >= row.size()) return {};
    return Trimmed(row[it->second]);
  }
};

// The first cell of the row longer than its column's cap, as "用户账号的长度不能超过 30
// 个字符"; empty when every cell fits. Checked before a name goes into a message.
std::string LengthRefusal(const Columns& columns, const std::vector<std::string>& row) {
  // The order here decides which overlong cell is reported. The sex column is not listed, as
  // SexFromWord reduces it to a code or to nothing.
  static const std::pair<const char*, const char*> kStored[] = {{"用户账号", "user_name"},
                                                                {"用户昵称", "nick_name"},
                                                                {"手机号码", "phonenumber"},
                                                                {"用户邮箱", "email"},
                                                                {"备注", "remark"}};
  for (auto [header, column] : kStored)
    if (auto s = dal::CheckTextLength("sys_user", column, columns.Cell(row, header), header); !s) return s.message();
  return std::string();
}

}  // namespace

// The first sheet is read twice, a row at a time, so that no import holds more than a row
// of it: once to check every row, then, when all are sound, to insert them.
Result<int64_t> ImportUsers(const UserService& users, std::string_view bytes, const std::string& operatorName) {
  auto workbook = excel::OpenUploadedWorkbook(bytes);
  if (!workbook) return workbook.status();

  static const std::vector<std::string> kHeaders{"用户账号", "用户昵称", "性别", "手机号码", "用户邮箱", "备注"};
  Columns columns;
  size_t rowCount = 0;
  bool headersFound = false;
  std::vector<std::string> messages;
  std::map<std::string, size_t> seen;  // valid names of the file and their row numbers
  KeptTexts kept;
  bool overCap = false;
  auto refuse = [&](std::string message) {
    overCap = !kept.Keep(message);
    message.shrink_to_fit();  // built by appending, it may hold twice its length
    messages.push_back(std::move(message));
  };
  auto check = [&](size_t i, std::vector<std::string>& row) {
    rowCount = i + 1;
    if (i == 0) {
      for (size_t k = 0; k < row.size(); ++k) {
        std::string title = Trimmed(row[k]);
        if (std::find(kHeaders.begin(), kHeaders.end(), title) != kHeaders.end()) columns.at[title] = k;
      }
      headersFound = columns.at.count("用户账号") && columns.at.count("用户昵称");
      return true;
    }
    if (!headersFound) return false;  // the header refusal needs no further row
    if (IsBlankRow(row)) return true;
    std::string name = columns.Cell(row, "用户账号");
    std::string at = std::to_string(i + 1);
    if (name.empty()) {
      refuse("第 " + at + " 行的用户账号为空！");
    } else if (columns.Cell(row, "用户昵称").empty()) {
      refuse("第 " + at + " 行的用户昵称为空！");
    } else if (std::string tooLong = LengthRefusal(columns, row); !tooLong.empty()) {
      refuse("第 " + at + " 行的" + tooLong + "！");
    } else if (users.GetUserByUsername(name).UserId > 0) {
      refuse("第 " + at + " 行的用户账号 " + name + " 已存在！");
    } else if (auto earlier = seen.find(name); earlier != seen.end()) {
      refuse("第 " + at + " 行的用户账号 " + name + " 与第 " + std::to_string(earlier->second) + " 行重复！");
    } else {
      overCap = !kept.Keep(name);
      seen.emplace(std::move(name), i + 1);
    }
    return !overCap;
  };
  if (auto read = workbook->ReadRowsAt(0, check); !read) return Status::Error("读取Excel行数据失败: " + read.message());
  if (rowCount == 0) return Status::Error("Excel文件为空！");
  if (rowCount == 1) return Status::Error("Excel文件只有表头，没有数据！");
  if (!columns.at.count("用户账号")) return Status::Error("Excel表头中未找到“用户账号”这一列！");
  if (!columns.at.count("用户昵称")) return Status::Error("Excel表头中未找到“用户昵称”这一列！");
  if (overCap) return Status::Error(KeptTexts::CapMessage());
  if (!messages.empty()) return Status::Error(RowErrorsMessage(messages));
  if (seen.empty()) return Status::Error("没有有效数据需要导入！");
  seen.clear();

  auto hash = HashNewPassword(config::AppConfig().Settings.InitialUserPassword);
  if (!hash) return Status::Error("导入失败：" + hash.error());
  auto inserted = users.BatchImportUsers([&](const UserService::InsertUser& insert) -> Status {
    Status failed = Status::Ok();
    Status read = workbook->ReadRowsAt(0, [&](size_t i, std::vector<std::string>& row) {
      if (i == 0 || IsBlankRow(row)) return true;
      SaveUser user;
      user.UserName = columns.Cell(row, "用户账号");
      user.NickName = columns.Cell(row, "用户昵称");
      user.Sex = SexFromWord(columns.Cell(row, "性别"));
      user.Email = columns.Cell(row, "用户邮箱");
      user.Phonenumber = columns.Cell(row, "手机号码");
      user.Status = "0";
      user.CreateBy = operatorName;
      user.Remark = columns.Cell(row, "备注");
      user.Password = *hash;
      failed = insert(user);
      return failed.ok();
    });
    return read ? failed : read;
  });
  if (!inserted) return Status::Error("导入失败：" + inserted.error());
  return *inserted;
}

}  // namespace cv::service::system
