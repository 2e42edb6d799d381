#pragma once
// SQLite's files failing on demand: while one of these lives, SQLite's default file layer
// is a wrapper of the real one that refuses to open a given file, or every file of a given
// folder, as a file that cannot be read or a folder that cannot be written would.
// Make it before the database under test is opened; one at a time.
#include <string>

namespace cv::testing {

class FaultyFiles {
 public:
  FaultyFiles();
  ~FaultyFiles();
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

  // From now on opens of the file at `path` fail with SQLITE_CANTOPEN; a path ending in
  // "/" stands for every file in that folder.
  void FailOpens(const std::string& path);
  // Every open succeeds again.
  void Heal();
};

}  // namespace cv::testing
