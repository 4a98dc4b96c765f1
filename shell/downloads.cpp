/*
 * Chooses where each download of the web context is written. The constructor listens for started
 * downloads, and onStarted attaches destination and failure handlers to each one, all sharing the
 * Downloads object as data. onDecideDestination cleans the suggested name with safeFileName, then
 * either writes into the fixed folder under the first free name from freePathFor, or runs a modal
 * save dialog and cancels the download when it is dismissed.
 */
#include "downloads.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace quillmere::shell {
namespace {

// Converts the path to the file URI that webkit_download_set_destination takes; an empty string
// when glib cannot convert it, e.g. for a relative path.
std::string uriOf(const std::filesystem::path& path) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, nullptr),
                                                g_free);
  return uri ? uri.get() : "";
}

}  // namespace

std::string safeFileName(std::string_view suggested) {
  // Only the last path component of what the server or page suggested.
  auto slash = suggested.find_last_of("/\\");
  // Both slash kinds count, e.g. "../a/b\report.pdf" becomes "report.pdf".
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (char c : suggested) {
    auto byte = static_cast<unsigned char>(c);
    // Control bytes 0 to 31 and DEL are dropped; bytes from 128 up stay, so UTF-8 names keep their
    // letters.
    if (byte < 0x20 || byte == 0x7f) continue;
    name += c;
  }
  // Leading dots and spaces are stripped, e.g. ". .hidden" becomes "hidden", so no hidden file,
  // "." or ".." results; trailing dots and spaces go next.
  auto first = name.find_first_not_of(". ");
  name = first == std::string::npos ? "" : name.substr(first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  // The limit of 200 is counted in bytes, not characters.
  if (name.size() > 200) name.resize(200);
  return name.empty() ? "download" : name;
}

std::filesystem::path freePathFor(const std::filesystem::path& folder, const std::string& name) {
  auto candidate = folder / name;
  std::error_code error;
  // An error from exists counts as not existing, so the plain name is used.
  if (!std::filesystem::exists(candidate, error)) return candidate;
  auto stem = candidate.stem().string();
  auto extension = candidate.extension().string();
  // Counts up from 2 until a name is free, e.g. "report (2).pdf"; for "archive.tar.gz" the stem is
  // "archive.tar", giving "archive.tar (2).gz".
  for (int number = 2;; ++number) {
    candidate = folder / (stem + " (" + std::to_string(number) + ")" + extension);
    if (!std::filesystem::exists(candidate, error)) return candidate;
  }
}

Downloads::Downloads(WebKitWebContext* context, GtkWindow* parent,
                     std::optional<std::filesystem::path> fixed_folder)
    : parent_(parent), fixed_folder_(std::move(fixed_folder)) {
  g_signal_connect(context, "download-started", G_CALLBACK(&Downloads::onStarted), this);
}

void Downloads::onStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(&Downloads::onDecideDestination),
                   self);
  g_signal_connect(download, "failed", G_CALLBACK(&Downloads::onFailed), self);
}

gboolean Downloads::onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
  auto* self = static_cast<Downloads*>(data);
  auto name = safeFileName(suggested ? suggested : "");
  if (self->fixed_folder_) {
    std::error_code error;
    // Errors creating the folder are ignored here.
    std::filesystem::create_directories(*self->fixed_folder_, error);
    webkit_download_set_destination(download,
                                    uriOf(freePathFor(*self->fixed_folder_, name)).c_str());
    // TRUE tells WebKit the destination has been decided.
    return TRUE;
  }
  GObjectPtr<GtkFileChooserNative> dialog(gtk_file_chooser_native_new(
      "Save File", self->parent_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel"));
  auto* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    gtk_file_chooser_set_current_folder(chooser, folder);
  }
  gtk_file_chooser_set_current_name(chooser, name.c_str());
  // gtk_native_dialog_run blocks in a nested main loop until the user answers.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) == GTK_RESPONSE_ACCEPT) {
    std::unique_ptr<gchar, decltype(&g_free)> uri(gtk_file_chooser_get_uri(chooser), g_free);
    webkit_download_set_allow_overwrite(download, TRUE);  // the dialog asked already
    webkit_download_set_destination(download, uri.get());
  } else {
    // Dismissing the dialog cancels the download; onFailed then stays silent for its
    // cancelled-by-user error.
    webkit_download_cancel(download);
  }
  return TRUE;
}

void Downloads::onFailed(WebKitDownload*, GError* error, gpointer) {
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
    return;
  std::fprintf(stderr, "quillmere: download failed: %s\n", error->message);
}

}  // namespace quillmere::shell
