#include "framework/dal/kept_facts.h"

namespace cv::dal {

namespace {

// Length first, so that no text can end early inside another.
void AppendPart(std::string& key, char kind, std::string_view text) {
  key += kind;
  key += std::to_string(text.size());
  key += ':';
  key += text;
}

}  // namespace

void AppendStatementKey(std::string& key, std::string_view sql, const std::vector<Value>& args) {
  AppendPart(key, 's', sql);
  // each value with its kind: the text 1 and the number 1 read different rows
  for (const auto& arg : args) AppendPart(key, char('0' + arg.index()), ToText(arg));
}

}  // namespace cv::dal
