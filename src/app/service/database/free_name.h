#pragma once
// Names for finished copies in the backup folder that never replace a file there.
#include <filesystem>
#include <string>

#include "framework/result.h"

namespace cv::service::database {

// The name without its extension (from the last "."); a name without one is its own stem.
std::string stemOf(const std::string& name);

// Gives the complete, synced file `part` the first free name of `folder` among `name`,
// stem_1.ext ... stem_999.ext and returns that name. A name is claimed by linking the file
// under it, which fails when the name exists, so no file is ever replaced, not even one
// made a moment ago by someone else. `part` is gone afterwards, also on failure. Error:
// "备份文件夹中已有太多名为 %s 的文件", or the file system's reason.
Result<std::string> linkUnderFreeName(const std::string& part, const std::filesystem::path& folder,
                                      const std::string& name);

}  // namespace cv::service::database
