#pragma once
// The splash window shown while the program gets ready: title, a progress bar that eases
// towards what start-up reports, a status line. It lives on the GTK main thread and
// animates from the main loop while start-up works on another thread; it fades out when
// closed, never before it has been visible for 900 ms, and at the latest after 30 s.
#include <string>

namespace cv::splash {

// Once per process, on the GTK main thread after GTK is initialised: shows the splash
// centred on the screen and starts its animation and its 30 s watchdog. Returns at once.
void Show();

// From any thread: sets the status line and moves the bar's target up. Ignored when the
// text is empty or the fade has begun.
void Update(const std::string& text);

// From any thread, once per process (later calls do nothing): fades the splash out as
// soon as it has been visible for 900 ms. A close before Show is kept until the window exists.
void Close();

// True from Show until the window has faded and is gone (false when never shown).
bool IsOpen();

}  // namespace cv::splash
