/*
 * Turns a part's .rels entry into a list whose targets are already zip entry names.
 * ReadRelationships derives the entry's name, then streams it through a handler that resolves each
 * target and charges it to the structure budget before keeping it. FindByKind searches the
 * finished list.
 */
#include "common/excel/relationships.h"

#include "common/excel/part_parser.h"
#include "common/excel/reader_messages.h"
#include "common/excel/xml_stream.h"
#include "common/excel/zip_archive.h"

namespace cv::excel {
namespace {

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty part gives "_rels/.rels", the
// package's own relationships.
std::string RelationshipsPartOf(std::string_view part) {
  std::size_t slash = part.rfind('/');
  std::string_view folder = slash == std::string_view::npos ? "" : part.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

class RelationshipsHandler : public XmlHandler {
 public:
  RelationshipsHandler(std::string_view source, std::vector<Relationship>& out, ByteBudget& structure)
      : source_(source), out_(out), structure_(structure) {}
  void Start(std::string_view name, const XmlAttributes& a) override {
    if (name != "Relationship" || a.Get("TargetMode") == "External") return;
    Relationship r{std::string(a.Get("Id")), std::string(a.Get("Type")), ResolvePartTarget(source_, a.Get("Target"))};
    // Charged before push_back, so a refused entry never joins the list.
    if (!structure_.Take(sizeof r + r.id.size() + r.type.size() + r.target.size())) {
      return Refuse(TooMuchStructureMessage(structure_.cap()));
    }
    out_.push_back(std::move(r));
  }

 private:
  std::string_view source_;
  std::vector<Relationship>& out_;
  ByteBudget& structure_;
};

}  // namespace

std::string ResolvePartTarget(std::string_view source_part, std::string_view target) {
  std::string path;
  if (!target.empty() && target.front() == '/') {
    path = target.substr(1);
  } else {
    std::size_t slash = source_part.rfind('/');
    if (slash != std::string_view::npos) path = source_part.substr(0, slash + 1);
    path += target;
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  // The bound includes path.size(), where a trailing slash leaves an empty segment that is
  // skipped; start then passes the end and the loop stops. From "xl/worksheets/sheet1.xml",
  // "../styles.xml" becomes "xl/styles.xml".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      // At the root there is nothing to pop, so surplus ".." segments are dropped.
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(std::move(segment));
    }
    start = end + 1;
  }
  std::string joined;
  for (const std::string& s : segments) {
    if (!joined.empty()) joined += '/';
    joined += s;
  }
  return joined;
}

Result<std::vector<Relationship>> ReadRelationships(const ZipArchive& archive, std::string_view source_part,
                                                    ByteBudget& budget, ByteBudget& structure) {
  std::vector<Relationship> relationships;
  std::string part = RelationshipsPartOf(source_part);
  if (!archive.Has(part)) return relationships;
  RelationshipsHandler handler(source_part, relationships, structure);
  Status status = ParsePart(archive, part, budget, handler);
  if (!status) return status;
  return relationships;
}

const Relationship* FindByKind(const std::vector<Relationship>& relationships, std::string_view kind) {
  for (const Relationship& r : relationships) {
    std::string_view type = r.type;
    // The size test keeps the index before the suffix in range. The slash test demands a whole
    // last segment: kind "sheet" does not match a type ending in "/worksheet".
    if (type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/') {
      // Points into the caller's vector, so it is valid only while that vector lives and is not
      // reallocated.
      return &r;
    }
  }
  return nullptr;
}

}  // namespace cv::excel
