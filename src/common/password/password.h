#pragma once
// Password hashing with bcrypt at cost 10. bcrypt reads at most 72 bytes, so longer
// passwords are refused rather than silently cut.
#include <string>
#include <string_view>

namespace cv::password {

constexpr size_t kMaxPasswordBytes = 72;

// True when bcrypt hashes `password` whole: at most 72 bytes and no NUL byte. Callers
// answer a clear message before hashing when this is false.
bool IsAcceptableLength(std::string_view password);

// A new "$2b$10$..." hash (60 characters) of `password` with a fresh random salt; the
// empty text when the password is not acceptable or hashing fails.
std::string Generate(std::string_view password);

// True when `hash` is a well-formed "$2a$", "$2b$" or "$2y$" hash of `password`; false on
// a mismatch, for an empty or malformed hash and for a password that is not acceptable.
bool Verify(std::string_view password, std::string_view hash);

}  // namespace cv::password
