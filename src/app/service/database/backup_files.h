#pragma once
// Backup files as the shell moves them: into the backup folder from anywhere the user
// picks, and out of it to a place the user picks. Backups are whole databases, so neither
// direction may ever overwrite or truncate a backup that is already there.
#include <string>

#include "framework/result.h"

namespace cv::service::database {

// The backup folder: the upload folder joined with "backup". A path only; nothing is made.
std::string BackupDir();

// Copies the SQLite file at `path` into the backup folder and returns the name it has there.
// A file that already lies in the backup folder is not copied; its name is returned.
// A taken name becomes stem_1.ext, stem_2.ext, ... (the first free one); no existing
// file is replaced. Errors carry the user-facing message ("未选择要导入的备份文件", ...).
cv::Result<std::string> ImportBackupFile(const std::string& path);

// Copies the backup named `name` (only its last path element counts) to `targetPath`,
// replacing a file there. Refuses a target that is the backup file itself.
cv::Status ExportBackupFile(const std::string& name, const std::string& targetPath);

}  // namespace cv::service::database
