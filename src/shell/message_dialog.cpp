/*
 * Shows a message box from whichever thread asks: directly on the main thread, otherwise by
 * sending it there and waiting, or as text on standard error without a display. HasDisplay has to
 * come first, because its one-time check also initialises GTK and marks the calling thread as the
 * main one. Its first call therefore belongs on the thread that will run the main loop.
 */
#include "shell/message_dialog.h"

#include <gtk/gtk.h>

#include <future>
#include <iostream>

#include "shell/main_thread.h"

namespace cv::shell {

namespace {

void runDialog(GtkMessageType type, const std::string& title, const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // Runs a nested main loop, so other main-thread work continues while the box is open.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

void show(GtkMessageType type, const std::string& title, const std::string& text) {
  if (!HasDisplay()) {
    std::cerr << title << ": " << text << std::endl;
    return;
  }
  if (OnMainThread()) {
    runDialog(type, title, text);
    return;
  }
  std::promise<void> dismissed;
  // Capturing by reference works because this frame stays alive in the wait below until the box is
  // dismissed.
  RunOnMain([&] {
    runDialog(type, title, text);
    dismissed.set_value();
  });
  dismissed.get_future().wait();
}

}  // namespace

bool HasDisplay() {
  static const bool available = [] {
    MarkMainThread();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return available;
}

void ShowInfoDialog(const std::string& title, const std::string& text) { show(GTK_MESSAGE_INFO, title, text); }

void ShowErrorDialog(const std::string& title, const std::string& text) { show(GTK_MESSAGE_ERROR, title, text); }

}  // namespace cv::shell
