/*
 * Shows GTK's native file choosers without blocking: each dialog is recorded in a set of open ones
 * and its answer arrives later through a callback. The user's response and a cancellation both end
 * in finish, where removal from the set decides which of them counts, so a callback runs once. The
 * set has no lock, which ties all of this to the main thread.
 */
#include "shell/file_dialogs.h"

#include <gtk/gtk.h>

#include <set>
#include <sstream>

namespace cv::shell {

namespace {

struct Pending {
  GtkFileChooserNative* dialog;
  DialogDone done;
};

std::set<Pending*>& pending() {
  static std::set<Pending*> open;
  return open;
}

void finish(Pending* p, std::string path) {
  // A record no longer in the set has already been freed, so until this test passes the pointer is
  // only compared, not followed.
  if (!pending().erase(p)) return;
  p->done(std::move(path));
  g_object_unref(p->dialog);
  delete p;
}

void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Stays empty for a response other than accept, and also when an accepted choice has no local
  // file name.
  std::string path;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      path = chosen;
      g_free(chosen);
    }
  }
  finish(static_cast<Pending*>(data), std::move(path));
}

void addFilters(GtkFileChooser* chooser, const FileDialogOptions& options) {
  for (const auto& f : options.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.displayName.c_str());
    std::istringstream patterns(f.patterns);
    // "*.db;;*.zip" adds two patterns; the empty piece between the semicolons is skipped.
    for (std::string pattern; std::getline(patterns, pattern, ';');)
      if (!pattern.empty()) gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

void show(GtkWindow* parent, GtkFileChooserAction action, const FileDialogOptions& options, DialogDone done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(options.title.c_str(), parent, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    // Backups are whole databases: replacing a file there is worth one question.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!options.defaultName.empty()) gtk_file_chooser_set_current_name(chooser, options.defaultName.c_str());
  }
  addFilters(chooser, options);
  auto* p = new Pending{dialog, std::move(done)};
  pending().insert(p);
  g_signal_connect(dialog, "response", G_CALLBACK(onResponse), p);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void ShowSaveDialog(GtkWindow* parent, const FileDialogOptions& options, DialogDone done) {
  show(parent, GTK_FILE_CHOOSER_ACTION_SAVE, options, std::move(done));
}

void ShowOpenDialog(GtkWindow* parent, const FileDialogOptions& options, DialogDone done) {
  show(parent, GTK_FILE_CHOOSER_ACTION_OPEN, options, std::move(done));
}

void CancelPendingDialogs() {
  // A copy, because finish erases from the real set while this loop runs.
  auto open = pending();
  for (Pending* p : open) {
    GtkFileChooserNative* dialog = p->dialog;
    // finish drops the record's reference, and the dialog is still needed afterwards to be
    // destroyed.
    g_object_ref(dialog);
    // Disconnected before the record is freed, so no late response can arrive with a dangling
    // pointer.
    g_signal_handlers_disconnect_by_data(dialog, p);
    finish(p, "");
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog));
    g_object_unref(dialog);
  }
}

}  // namespace cv::shell
