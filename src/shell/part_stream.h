#pragma once
// A stream of the next `length` bytes of another stream, so that a reply of one range of a
// file ends where the range ends.
#include <glib.h>

typedef struct _GInputStream GInputStream;  // NOLINT(bugprone-reserved-identifier): GIO's own tag

namespace cv::shell {

// Reads `base` from where it stands; holds a reference to it. Returns a new reference.
GInputStream* NewPartStream(GInputStream* base, guint64 length);

}  // namespace cv::shell
