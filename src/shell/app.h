#pragma once
// The bound application object: the seven methods the page calls by name, the shell's
// life-cycle hooks, and the close decision that lets the page confirm an exit and log
// out before the window goes away.
#include <atomic>
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::shell {

struct FileFilter {
  std::string displayName;
  std::string patterns;  // ";"-separated, "*.sql;*.db"
};

struct FileDialogOptions {
  std::string title;
  std::string defaultName;
  std::vector<FileFilter> filters;
};

// What the bound object needs of the window: events, quitting and the native dialogs.
class ShellContext {
 public:
  virtual ~ShellContext() = default;
  // Main thread: sends the named event to the page.
  virtual void EmitEvent(const std::string& name) = 0;
  // Main thread: closes the window; the close passes through the close decision.
  virtual void Quit() = 0;
  // Off the main thread: shows the dialog and waits; the chosen path, "" when cancelled.
  virtual std::string SaveFileDialog(const FileDialogOptions& options) = 0;
  virtual std::string OpenFileDialog(const FileDialogOptions& options) = 0;
};

inline constexpr const char* kCloseRequestedEvent = "window:close-requested";

class App {
 public:
  // Start-up hook: the window exists; the backup methods work from now on.
  void Startup(ShellContext* ctx);
  // Page-ready hook (the page finished loading): closes the splash 10 s later.
  void DomReady(ShellContext* ctx);
  // Before-close hook; true cancels the close. Outside the login page, unless QuitApp
  // was called, the page is sent "window:close-requested" and the window stays.
  bool BeforeClose();

  // The page reports whether it shows anything but its login page.
  void SetInMainPage(bool inMainPage);
  // Lets the next close pass and closes the window.
  void QuitApp();
  // Closes the splash (after its minimum time).
  void HideSplash();
  // "Hello <name>, It's show time!"
  std::string Greet(const std::string& name) const;

  // The three below run off the main thread and fail with "程序尚未就绪，请稍后再试"
  // before the start-up hook.
  // Opens the backup folder in the file manager (creating it).
  cv::Status OpenBackupFolder();
  // Save dialog for the backup `name`; copies it there and returns the path ("" when
  // cancelled).
  cv::Result<std::string> SaveBackupFileAs(const std::string& name);
  // Open dialog; imports the chosen file into the backup folder and returns its name
  // there ("" when cancelled).
  cv::Result<std::string> SelectBackupFileToImport();

 private:
  cv::Result<ShellContext*> context() const;

  std::atomic<ShellContext*> ctx_{nullptr};
  std::atomic<bool> quitting_{false};
  std::atomic<bool> inMainPage_{false};
};

}  // namespace cv::shell
