#pragma once
// Feeds one zip entry through an XML handler as it inflates.
#include <string_view>

#include "framework/result.h"

namespace cv::excel {

class ByteBudget;
class XmlHandler;
class ZipArchive;

// Parses the entry named part with handler, charging budget. Fails with the zip's error
// (missing, corrupt, too large), the XML's, or the handler's; a handler that finishes
// early leaves the rest unread and succeeds.
Status ParsePart(const ZipArchive& archive, std::string_view part, ByteBudget& budget, XmlHandler& handler);

}  // namespace cv::excel
