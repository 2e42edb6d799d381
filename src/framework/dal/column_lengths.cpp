#include "framework/dal/column_lengths.h"

#include <charconv>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "framework/dal/database.h"

namespace cv::dal {

namespace {

using Lengths = std::map<std::string, size_t, std::less<>>;

// "varchar(50)", "CHAR(1)", "nvarchar(30)" give their n; any other type none (0).
size_t DeclaredLength(std::string type) {
  for (char& ch : type) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  size_t open = type.find("char(");
  if (open == std::string::npos) return 0;
  size_t n = 0;
  const char* first = type.data() + open + 5;
  auto [end, error] = std::from_chars(first, type.data() + type.size(), n);
  return error == std::errc() && end != first && *end == ')' ? n : 0;
}

// Characters of UTF-8 text: every byte but continuation bytes starts one.
size_t Characters(std::string_view text) {
  size_t count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

// Declarations by connection and table. A restore reopens the file under a new handle.
std::mutex cacheMutex;
std::map<std::pair<const void*, std::string>, Lengths, std::less<>> cache;

// Entries are never changed once made, so the pointer stays good without the lock.
Result<const Lengths*> TableLengths(Conn& c, std::string_view table) {
  auto key = std::make_pair(static_cast<const void*>(c.raw()), std::string(table));
  {
    std::lock_guard lock(cacheMutex);
    if (auto found = cache.find(key); found != cache.end()) return &found->second;
  }
  auto rows = c.Query("PRAGMA table_info(" + std::string(table) + ")");
  if (!rows) return rows.status();
  Lengths lengths;
  for (const Row& row : *rows)
    if (size_t n = DeclaredLength(ToText(row.Get("type")))) lengths.emplace(ToText(row.Get("name")), n);
  std::lock_guard lock(cacheMutex);
  return &cache.try_emplace(std::move(key), std::move(lengths)).first->second;
}

}  // namespace

Status CheckDeclaredLength(Conn& c, std::string_view table, std::string_view column, const Value& value,
                           std::string_view name) {
  const std::string* text = std::get_if<std::string>(&value);
  if (!text) return Status::Ok();
  auto lengths = TableLengths(c, table);
  if (!lengths) return lengths.status();
  auto declared = (*lengths)->find(column);
  if (declared == (*lengths)->end() || Characters(*text) <= declared->second) return Status::Ok();
  return Status::Error(std::string(name) + " 的长度不能超过 " + std::to_string(declared->second) + " 个字符");
}

}  // namespace cv::dal
