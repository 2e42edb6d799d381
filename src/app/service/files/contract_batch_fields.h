#pragma once
// The fields the batch update of contracts may set: the only place a batch column name
// comes from, so request text never reaches the SQL.
#include <span>
#include <string>
#include <string_view>

#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::service::files {

enum class BatchRule {
  kAnyText,           // any text, empty included
  kRequired,          // not empty
  kReceiptOrPayment,  // "收款" or "付款"
  kDate,              // empty: NULL; else yyyy-mm-dd, stored as every date is
  kYesNo,             // "是"/"true": true; "否"/"false"/"": false
};

struct BatchField {
  std::string_view name;        // as the page sends it
  std::string_view column;      // written in code
  std::string_view titlePiece;  // the operation-log title's " 的…为："
  BatchRule rule = BatchRule::kAnyText;
  std::string_view emptyRefused = {};  // kRequired and kReceiptOrPayment: the message for ""
};

// Every field, by name (a column may be reached by two names).
std::span<const BatchField> BatchFields();

// The field of that name (compared exactly); null when the batch update does not set it.
const BatchField* FindBatchField(std::string_view name);

// The value to store for `text` under the field's rule, or the rule's refusal.
Result<dal::Value> BatchValue(const BatchField& field, const std::string& text);

// The value as the operation-log title shows it: htsfgd as "是" or "否", others as sent.
std::string BatchTitleValue(const BatchField& field, const std::string& text);

}  // namespace cv::service::files
