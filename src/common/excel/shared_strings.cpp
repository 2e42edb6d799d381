#include "common/excel/shared_strings.h"

#include "common/excel/part_parser.h"
#include "common/excel/reader_messages.h"
#include "common/excel/rich_text.h"
#include "common/excel/xml_stream.h"
#include "common/excel/zip_archive.h"

namespace cv::excel {

// Counts the table (out == nullptr) or fills it, appending each item's shown text to the
// table's buffer directly, so that no item is ever held a second time.
class SharedStringsHandler : public XmlHandler {
 public:
  SharedStringsHandler(SharedStrings* out, std::uint64_t max_held_bytes) : out_(out), max_(max_held_bytes) {}

  void Start(std::string_view name, const XmlAttributes&) override {
    if (name == "si") {
      in_item_ = true;
      item_begin_ = out_ ? out_->text_.size() : 0;
    } else if (in_item_) {
      item_.Start(name);
    }
  }
  void End(std::string_view name) override {
    if (name == "si") {
      in_item_ = false;
      item_.Reset();
      ++items_;
      if (!Charge(sizeof(std::uint32_t)) || !out_) return;
      DecodeEscapes(out_->text_, item_begin_);
      // Offsets are 32-bit; the text cap keeps every table far below that.
      out_->ends_.push_back(static_cast<std::uint32_t>(out_->text_.size()));
    } else if (in_item_) {
      item_.End(name);
    }
  }
  void Text(std::string_view text) override {
    if (!in_item_ || !item_.Shown() || !Charge(text.size())) return;
    if (out_) out_->text_.append(text);
  }

  std::uint64_t bytes() const { return bytes_; }
  std::size_t items() const { return items_; }

 private:
  bool Charge(std::uint64_t n) {
    bytes_ += n;
    if (bytes_ <= max_) return true;
    Refuse(TooMuchTextMessage(max_));
    return false;
  }

  SharedStrings* out_;
  std::uint64_t max_;
  RichText item_;
  bool in_item_ = false;
  std::size_t item_begin_ = 0;
  std::uint64_t bytes_ = 0;
  std::size_t items_ = 0;
};

Result<SharedStrings> SharedStrings::Read(const ZipArchive& archive, std::string_view path, ByteBudget& budget,
                                          std::uint64_t max_held_bytes) {
  // The count inflates the part too, under a copy of the budget, so it is charged once.
  ByteBudget counting = budget;
  SharedStringsHandler count(nullptr, max_held_bytes);
  if (Status s = ParsePart(archive, path, counting, count); !s) return s;
  SharedStrings table;
  table.text_.reserve(count.bytes() - count.items() * sizeof(std::uint32_t));
  table.ends_.reserve(count.items());
  SharedStringsHandler fill(&table, max_held_bytes);
  if (Status s = ParsePart(archive, path, budget, fill); !s) return s;
  return table;
}

std::string_view SharedStrings::At(std::size_t index) const {
  std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(begin, ends_[index] - begin);
}

}  // namespace cv::excel
