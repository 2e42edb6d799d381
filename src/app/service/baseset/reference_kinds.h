#pragma once
// The reference lists as data: one description per list says where it is stored, where it
// is reached, which permission string guards its page, and the words it answers with. The
// engines (TreeService, NameListService and their endpoints) do the rest.
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "framework/dal/query.h"

namespace cv::service::baseset {

// What a write inside a transaction answers for a row that is gone.
inline constexpr const char* kRecordNotFound = "record not found";

// Inside a write's transaction: the first row of that id, or kRecordNotFound.
template <class M>
Result<M> RowOfId(dal::Conn& c, int64_t id) {
  auto rows = dal::Query<M>().Where("id = ?", {id}).Order("id").Limit(1).Find(c);
  if (!rows) return rows.status();
  if (rows->empty()) return Status::Error(kRecordNotFound);
  return std::move(rows->front());
}

// A tree (contract categories, liable departments, project types, partner categories),
// stored in M's table under the root row of id 0.
template <class M>
struct TreeKind {
  std::string M::*name;          // the name field; its column and JSON key are M's
  std::string_view prefix;       // "/baseset/contractCategory"
  std::string_view listPath;     // the unguarded flat list, below the prefix
  std::string_view addPath;      // below the prefix; empty: POST on the prefix itself
  std::string_view detailParam;  // path parameter of the node read
  std::string_view removeParam;  // path parameter of the delete (one id)
  std::string_view perm;         // the page's string: tree read and every write
  bool searchable;               // a search route and "fullName" in the rows
  std::string_view noun;         // "合同分类"
  // Where a contract or a partner keeps a node's path once picked ("contract", "htfl"): no
  // path may be longer than that column's cap.
  std::string_view pathTable, pathColumn;
};

// A name list (statuses, forms, performance modes, currency types, settlement methods) or,
// when M has a Pyjm field, a people list whose rows carry the initials of the name.
template <class M>
struct NameListKind {
  std::string M::*name;
  std::string_view prefix;    // "/baseset/status"
  std::string_view listPath;  // the unguarded list, below the prefix
  std::string_view addPath;   // below the prefix
  std::string_view detailParam;
  std::string_view removeParam;                          // ids joined by ","
  std::string_view perm;                                 // the page's string: guarded list and every write
  std::string_view noun;                                 // "合同状态": messages, log titles, workbook header
  std::string_view addTakenBefore, addTakenAfter;        // around the name: add refused
  std::string_view renameTakenBefore, renameTakenAfter;  // around the name: rename refused
  std::string_view exportPrefix;                         // "status" of "status_<ms>.xlsx"
  double exportWidth;                                    // width of the name column
};

// Whether the list keeps pinyin initials beside the name.
template <class M>
constexpr bool kHasInitials = requires(M m) {
  m.Pyjm;
};

// The descriptor of the kind's name field.
template <class M>
const dal::Field<M>& NameField(std::string M::*name) {
  for (const auto& f : M::fields()) {
    auto member = std::get_if<std::string M::*>(&f.member);
    if (member && *member == name) return f;
  }
  throw std::logic_error(std::string("no such name field in ") + M::kTable);
}

}  // namespace cv::service::baseset
