#pragma once
// An attachment picked on the contract form waits in the temporary directory until the
// contract is saved (contract_attachment_files.h moves it).
#include <ctime>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::service::files {

// The name an upload is kept under: the base and the extension of the client's name
// (after its last "/" or "\"; the extension from the last "." on), as base + "_" +
// yyyyMMddHHmmss of `now` + "_" + 8 random hexadecimal digits + extension. Characters a
// file name cannot hold (control characters and / \ : * ? " < > |) become "_"; the
// bidirectional controls U+202A-U+202E and U+2066-U+2069 are dropped, so the name reads
// as it is. "文件缺少后缀" when the name has no "." or ends in one.
Result<std::string> AttachmentStoredName(std::string_view fileName, std::time_t now);

// Writes `content` (0644) into the temporary directory under AttachmentStoredName and
// answers its url: the temporary folder's name + "/" + the stored name. Errors:
// "上传失败：文件内容为空", "文件缺少后缀", "创建附件保存临时目录失败: " and "保存附件失败: "
// with the file system's text.
Result<std::string> StoreContractUpload(std::string_view fileName, std::string_view content);

}  // namespace cv::service::files
