#pragma once
// The relationship parts of a package: which part a workbook's sheets, shared strings and
// styles live in, and where the workbook itself is.
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace cv::excel {

class ByteBudget;
class ZipArchive;

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // resolved to a zip entry name, e.g. "xl/worksheets/sheet1.xml"
};

// The relationships of source part (read from its "_rels/<name>.rels"), targets resolved
// against the source's folder. A missing .rels part gives an empty list; a malformed one
// an error. External targets are left out. What the list keeps is taken from structure
// (TooMuchStructureMessage when it runs out).
Result<std::vector<Relationship>> ReadRelationships(const ZipArchive& archive, std::string_view source_part,
                                                    ByteBudget& budget, ByteBudget& structure);

// The entry name that target means when written in source_part: relative to the source's
// folder, or from the package root when it starts with "/"; "." and ".." resolved.
std::string ResolvePartTarget(std::string_view source_part, std::string_view target);

// The first relationship whose type ends in "/" + kind (e.g. "styles"); null when none.
const Relationship* FindByKind(const std::vector<Relationship>& relationships, std::string_view kind);

}  // namespace cv::excel
