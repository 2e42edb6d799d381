#pragma once
// The native save and open dialogs (GtkFileChooserNative: the desktop portal where there
// is one, GTK's own dialog elsewhere).
#include <functional>
#include <string>

#include "shell/app.h"

typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own tag

namespace cv::shell {

using DialogDone = std::function<void(std::string path)>;

// Main thread: shows a modal save dialog over `parent` (asking before it replaces a file)
// and later calls `done` with the chosen path, "" when cancelled.
void ShowSaveDialog(GtkWindow* parent, const FileDialogOptions& options, DialogDone done);

// Main thread: the same for choosing one existing file.
void ShowOpenDialog(GtkWindow* parent, const FileDialogOptions& options, DialogDone done);

// Main thread: answers every dialog still open with "" and closes it (the program quits).
void CancelPendingDialogs();

}  // namespace cv::shell
