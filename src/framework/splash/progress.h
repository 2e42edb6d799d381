#pragma once
// The moving parts of the splash, free of any window: the status line, the progress bar
// that eases towards the progress start-up reports, and the fade-out. Not thread-safe;
// the splash keeps it under its own lock.
#include <string>

namespace cv::splash {

inline constexpr const char* kInitialStatus = "正在启动，请稍候…";

class SplashProgress {
 public:
  // A new status from start-up: ignored when empty or once the fade has begun; otherwise
  // the status changes and the target moves up by 6 plus 40 % of the way to 92.
  void Update(const std::string& text);

  // One 30 ms animation step: the bar eases towards the target (never past it) and creeps
  // on while it waits; during the fade the opacity drops by 26 of 255.
  void Tick();

  // Starts the fade with a full bar; false (and no change) when it had begun already.
  bool BeginClose();

  const std::string& status() const { return status_; }
  double target() const { return target_; }
  double shown() const { return shown_; }
  int alpha() const { return alpha_; }
  bool closing() const { return closing_; }
  bool faded() const { return closing_ && alpha_ == 0; }

 private:
  std::string status_ = kInitialStatus;
  double target_ = 8;
  double shown_ = 2;
  int alpha_ = 255;
  bool closing_ = false;
};

// The size factor for a screen of `dpi` dots per inch: dpi / 96 within 1 to 3; 1 when the
// screen cannot tell (dpi of 0 or less).
double ScaleFromDpi(double dpi);

}  // namespace cv::splash
