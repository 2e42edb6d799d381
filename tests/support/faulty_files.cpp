#include "support/faulty_files.h"

#include <sqlite3.h>

#include <mutex>

namespace cv::testing {

namespace {

std::mutex mu;
std::string failing;  // the file, or the folder ending in "/", whose opens fail; empty: none
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

int FaultyOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  {
    std::lock_guard lock(mu);
    const bool inFolder = !failing.empty() && failing.back() == '/' && name && std::string(name).rfind(failing, 0) == 0;
    if (inFolder || (name && failing == name)) {
      file->pMethods = nullptr;  // nothing to close
      return SQLITE_CANTOPEN;
    }
  }
  return real->xOpen(real, name, file, flags, outFlags);
}

}  // namespace

FaultyFiles::FaultyFiles() {
  real = sqlite3_vfs_find(nullptr);
  faulty = *real;  // every other call goes straight to the real layer
  faulty.zName = "faulty";
  faulty.pNext = nullptr;
  faulty.xOpen = FaultyOpen;
  sqlite3_vfs_register(&faulty, 1);
}

FaultyFiles::~FaultyFiles() {
  Heal();
  sqlite3_vfs_unregister(&faulty);
  sqlite3_vfs_register(real, 1);
}

void FaultyFiles::FailOpens(const std::string& path) {
  std::lock_guard lock(mu);
  failing = path;
}

void FaultyFiles::Heal() { FailOpens(""); }

}  // namespace cv::testing
