/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with
 * everything in it on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace cv::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "cvtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  // Taken only now, since mkdtemp has just replaced the X's in tmpl.
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::CopySeedDb(const std::string& name) const {
  auto target = path_ / name;
  std::filesystem::copy_file(CV_SEED_DB, target, std::filesystem::copy_options::overwrite_existing);
  return target.string();
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  auto target = path_ / relative;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary) << content;
  return target;
}

}  // namespace cv::testing
