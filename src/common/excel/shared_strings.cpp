#include "common/excel/shared_strings.h"

#include "common/excel/part_parser.h"
#include "common/excel/rich_text.h"
#include "common/excel/xml_stream.h"

namespace cv::excel {

class SharedStringsHandler : public XmlHandler {
 public:
  explicit SharedStringsHandler(SharedStrings& out) : out_(out) {}
  void Start(std::string_view name, const XmlAttributes&) override {
    if (name == "si") in_item_ = true;
    else if (in_item_) item_.Start(name);
  }
  void End(std::string_view name) override {
    if (name == "si") {
      in_item_ = false;
      out_.text_ += item_.Take();
      // Offsets are 32-bit; the parts budget keeps real tables far below that.
      if (out_.text_.size() > UINT32_MAX) return Fail("共享字符串表过大");
      out_.ends_.push_back(static_cast<std::uint32_t>(out_.text_.size()));
    } else if (in_item_) {
      item_.End(name);
    }
  }
  void Text(std::string_view text) override {
    if (in_item_) item_.Text(text);
  }

 private:
  SharedStrings& out_;
  RichText item_;
  bool in_item_ = false;
};

Result<SharedStrings> SharedStrings::Read(const ZipArchive& archive, std::string_view path,
                                          ByteBudget& budget) {
  return ParsePartInto<SharedStrings, SharedStringsHandler>(archive, path, budget);
}

std::string_view SharedStrings::At(std::size_t index) const {
  std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(begin, ends_[index] - begin);
}

}  // namespace cv::excel
