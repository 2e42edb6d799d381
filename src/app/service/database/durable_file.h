#pragma once
// File copies that survive a crash: bytes synced to disk before a rename, and the rename
// synced in its folder. Errors name the failing step, the path and the system's reason.
#include <string>

#include "framework/result.h"

namespace cv::service::database {

// Writes `source`'s bytes into `target` (created or truncated) and syncs them.
Status copyFile(const std::string& source, const std::string& target);

// Copies `source` into `target` + ".part", syncs it and renames it over `target`: a failed
// or killed copy never leaves a partial file under the target's name.
Status copyInto(const std::string& source, const std::string& target);

// A temporary name beside `path` that no other copy of this process writes at the same
// time; it ends in ".part", so the next start removes it when the program was killed.
std::string partPath(const std::string& path);

// Removes a database file that nothing has open, with its -journal, -wal and -shm files.
void removeDatabaseFile(const std::string& path);

// Syncs a written file's bytes.
Status syncFile(const std::string& path);

// Syncs the folder that holds `path`, so that a rename into it is on disk.
void syncFolderOf(const std::string& path);

}  // namespace cv::service::database
