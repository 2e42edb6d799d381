#include "app/service/system/user_import.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/service/system/user_service.h"
#include "app/service/system/user_service_password.h"
#include "app/service/workbook_rows.h"
#include "config/config.h"

namespace cv::service::system {

using dto::system::SaveUser;

std::string SexFromWord(std::string_view word) {
  std::string w = Trimmed(word);
  std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (w == "m" || w == "男" || w == "male" || w == "男性") return "0";
  if (w == "f" || w == "女" || w == "female" || w == "女性") return "1";
  return {};
}

namespace {

// The column of each known header; the last of repeated headers counts.
struct Columns {
  std::map<std::string, size_t> at;
  std::string Cell(const std::vector<std::string>& row, const std::string& header) const {
    auto it = at.find(header);
    if (it == at.end()) return {};
    return CellAt(row, it->second);
  }
};

}  // namespace

Result<int64_t> ImportUsers(const UserService& users, const std::string& bytes, const std::string& operatorName) {
  auto rows = ReadUploadedRows(bytes);
  if (!rows) return rows.status();

  static const std::vector<std::string> kHeaders{"用户账号", "用户昵称", "性别", "手机号码", "用户邮箱", "备注"};
  Columns columns;
  const auto& titles = rows->front();
  for (size_t i = 0; i < titles.size(); ++i) {
    std::string title = Trimmed(titles[i]);
    if (std::find(kHeaders.begin(), kHeaders.end(), title) != kHeaders.end()) columns.at[title] = i;
  }
  if (!columns.at.count("用户账号")) return Status::Error("Excel表头中未找到“用户账号”这一列！");
  if (!columns.at.count("用户昵称")) return Status::Error("Excel表头中未找到“用户昵称”这一列！");

  std::vector<std::string> messages;
  std::map<std::string, size_t> seen;  // valid names of the file and their row numbers
  std::vector<SaveUser> valid;
  for (size_t i = 1; i < rows->size(); ++i) {
    const auto& row = (*rows)[i];
    if (IsBlankRow(row)) continue;
    size_t n = i + 1;
    std::string name = columns.Cell(row, "用户账号");
    std::string nick = columns.Cell(row, "用户昵称");
    std::string at = std::to_string(n);
    if (name.empty()) {
      messages.push_back("第 " + at + " 行的用户账号为空！");
    } else if (nick.empty()) {
      messages.push_back("第 " + at + " 行的用户昵称为空！");
    } else if (users.GetUserByUsername(name).UserId > 0) {
      messages.push_back("第 " + at + " 行的用户账号 " + name + " 已存在！");
    } else if (auto earlier = seen.find(name); earlier != seen.end()) {
      messages.push_back("第 " + at + " 行的用户账号 " + name + " 与第 " + std::to_string(earlier->second) + " 行重复！");
    } else {
      seen[name] = n;
      SaveUser user;
      user.UserName = name;
      user.NickName = nick;
      user.Sex = SexFromWord(columns.Cell(row, "性别"));
      user.Email = columns.Cell(row, "用户邮箱");
      user.Phonenumber = columns.Cell(row, "手机号码");
      user.Status = "0";
      user.CreateBy = operatorName;
      user.Remark = columns.Cell(row, "备注");
      valid.push_back(std::move(user));
    }
  }
  if (!messages.empty()) return Status::Error(RowErrorsMessage(messages));
  if (valid.empty()) return Status::Error("没有有效数据需要导入！");
  auto hash = HashNewPassword(config::AppConfig().Settings.InitialUserPassword);
  if (!hash) return Status::Error("导入失败：" + hash.error());
  for (auto& user : valid) user.Password = *hash;
  auto inserted = users.BatchImportUsers(valid);
  if (!inserted) return Status::Error("导入失败：" + inserted.error());
  return *inserted;
}

}  // namespace cv::service::system
