#pragma once
// What sets one kind of contract record apart from the others: its routes and guards, its
// number, its texts, the columns an update writes, its export, and the rules it adds to a
// write. Payments, executions, amendments, breaches and claims are each one such
// description (contract_record_kinds.cpp) over one service and one controller.
#include <string>
#include <string_view>
#include <vector>

#include "common/utils/export_column.h"
#include "framework/result.h"

namespace cv::dal {
class Conn;
}

namespace cv::service::files {

enum class RecordWrite { kCreate, kUpdate };

// Texts with "%s" take one value (a number, a count).
template <class R>
struct RecordKind {
  std::string_view name;   // "ContractAmendment": the write routes add<name> and update<name>
  std::string_view route;  // "contractAmendment": the folder under "/files" and the export name
  std::string_view perm;   // "amendment": the guards files:<perm>:add, :edit, :delete, :export
  std::string_view noun;   // "合同变更": the log titles 新增<noun>[…] and 修改<noun>[…]
  std::string R::*logKey;  // the field those titles carry

  // The record's own number; a kind without one (executions) leaves these empty.
  std::string R::*number = nullptr;
  std::string_view numberColumn{};
  std::string_view numberPrefix{};  // "BG": proposals read BG-yyyymmdd-NNNN
  std::string_view numberSwitch{};  // the settings column that proposes numbers for everyone
  std::string_view proposalRoute{};
  std::string_view numberTakenOnCreate{};
  std::string_view numberTakenOnUpdate{};

  std::string_view badId;  // an unreadable id in a detail, no readable id in a delete
  std::string_view nothingToExport;
  std::string_view deleteTitle;  // "%s": the count of ids read

  std::vector<std::string_view> updateColumns;     // never the id nor who entered it and when
  std::vector<utils::ExportColumn> exportColumns;  // fields: the record's JSON keys

  // The kind's own rules, run in the write's transaction after the number check:
  // `check` on the request alone, `guard` before the write, `followUp` after it.
  Status (*check)(const R&) = nullptr;
  Status (*guard)(dal::Conn&, const R&, RecordWrite) = nullptr;
  Status (*followUp)(dal::Conn&, const R&) = nullptr;
};

// The description of R's kind; defined for the five record types.
template <class R>
const RecordKind<R>& KindOf();

// `pattern` with its "%s" replaced by `value`.
std::string Filled(std::string_view pattern, std::string_view value);

}  // namespace cv::service::files
