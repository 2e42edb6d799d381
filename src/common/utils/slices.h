#pragma once
// Two list helpers for any element type.
#include <concepts>
#include <type_traits>
#include <vector>

namespace cv::utils {

// True when some element equals `value`; false for the empty list.
template <std::equality_comparable T>
bool Contains(const std::vector<T>& list, const std::type_identity_t<T>& value) {
  for (const T& item : list) {
    if (item == value) return true;
  }
  return false;
}

// A new list of the elements for which `keep` answers true, in their order; `list` is
// left as it was.
template <class T, std::predicate<const T&> Keep>
std::vector<T> Filter(const std::vector<T>& list, Keep keep) {
  std::vector<T> out;
  for (const T& item : list) {
    if (keep(item)) out.push_back(item);
  }
  return out;
}

}  // namespace cv::utils
