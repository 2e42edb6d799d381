#pragma once
// How the splash looks: painted afresh on every frame from a few rectangles and five
// lines of text, at `scale` times its base size of 520 x 300.
#include <string>

typedef struct _cairo cairo_t;  // NOLINT(bugprone-reserved-identifier): cairo's own tag

namespace cv::splash {

struct Frame {
  double scale = 1;
  std::string status;
  double shown = 0;  // percent of the bar that is filled
};

inline constexpr int kBaseWidth = 520;
inline constexpr int kBaseHeight = 300;

// Paints one frame onto `cr`, whose origin is the splash's top-left corner.
void PaintFrame(cairo_t* cr, const Frame& frame);

// Adds the splash's outline, `width` x `height` with rounded corners, to the path of `cr`.
void TraceOutline(cairo_t* cr, int width, int height, double scale);

}  // namespace cv::splash
