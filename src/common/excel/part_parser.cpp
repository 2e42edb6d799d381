/*
 * Couples the chunks of an inflating zip entry to an XML stream and merges both outcomes into one
 * status.
 */
#include "common/excel/part_parser.h"

#include "common/excel/xml_stream.h"
#include "common/excel/zip_archive.h"

namespace cv::excel {

Status ParsePart(const ZipArchive& archive, std::string_view part, ByteBudget& budget, XmlHandler& handler) {
  XmlStream stream{std::string(part), handler};
  Status read = archive.Stream(part, budget, [&](std::string_view chunk) { return stream.Feed(chunk); });
  Status parsed = stream.Close();
  // A failed read is reported ahead of whatever Close returned.
  if (!read) return read;
  return parsed;
}

}  // namespace cv::excel
