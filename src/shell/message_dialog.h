#pragma once
// Message boxes of the desktop program: modal, one OK button, kept above other windows.
#include <string>

namespace cv::shell {

// Initialises GTK once and tells whether a display can be used. The desktop path needs
// true; without a display the program runs headless.
bool HasDisplay();

// Shows an information box and waits until it is dismissed. Callable from any thread
// while the main loop runs (the box itself runs on the main thread). Without a display
// the title and text go to standard error instead.
void ShowInfoDialog(const std::string& title, const std::string& text);

// The same with the error icon.
void ShowErrorDialog(const std::string& title, const std::string& text);

}  // namespace cv::shell
