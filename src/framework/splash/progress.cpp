/*
 * Computes the splash's progress and fade from status updates and timer ticks. Update moves only
 * the target, Tick brings the shown value after it, and BeginClose switches Tick to fading.
 */
#include "framework/splash/progress.h"

#include <algorithm>

namespace cv::splash {

namespace {
constexpr double kCeiling = 92;  // the bar waits below this until start-up is done
}

void SplashProgress::Update(const std::string& text) {
  if (text.empty() || closing_) return;
  status_ = text;
  // From 8 the target goes to 8 + 6 + 33.6 = 47.6, then to 71.36; the minimum stops it at 92.
  if (target_ < kCeiling) target_ = std::min(kCeiling, target_ + 6 + (kCeiling - target_) * 0.4);
}

void SplashProgress::Tick() {
  if (closing_) {
    alpha_ = std::max(0, alpha_ - 26);
    return;
  }
  if (shown_ < target_) {
    // The fixed 0.12 closes the gap in the end; a pure 12 percent share would only approach it.
    shown_ = std::min(target_, shown_ + (target_ - shown_) * 0.12 + 0.12);
  } else if (target_ < kCeiling) {
    target_ += 0.02;
    shown_ += 0.02;
  }
}

bool SplashProgress::BeginClose() {
  if (closing_) return false;
  closing_ = true;
  target_ = 100;
  shown_ = 100;
  alpha_ = 255;
  return true;
}

double ScaleFromDpi(double dpi) {
  if (dpi <= 0) return 1;
  return std::clamp(dpi / 96, 1.0, 3.0);
}

}  // namespace cv::splash
