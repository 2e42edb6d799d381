#pragma once
// GTK may only be touched on the thread that runs the main loop; these carry work there.
#include <functional>

namespace cv::shell {

// Remembers the calling thread as the main thread (called once, where GTK is initialised).
void MarkMainThread();

// True on the thread marked by MarkMainThread.
bool OnMainThread();

// Runs `fn` on the main thread: at once when called there, else from the main loop.
void RunOnMain(std::function<void()> fn);

}  // namespace cv::shell
