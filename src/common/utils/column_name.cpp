/*
 * Builds the letters from the last to the first.
 */
#include "common/utils/column_name.h"

namespace cv::utils {

std::string getColumnName(int n) {
  std::string letters;
  // No letter stands for zero, hence n - 1: 28 gives "B" and leaves 1, which gives "A", so "AB".
  while (n > 0) {
    letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return letters;
}

}  // namespace cv::utils
