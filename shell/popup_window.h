// Pop-up windows the interface opens with window.open (the Google sign-in
// window): a web view related to its opener, so the two share a web process
// and the pop-up can post back to window.opener, shown in a small window
// that stays above the main one and goes away when the page closes itself.
//
// GTK main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace quillmere::shell {

// The view for a new pop-up of `opener`, not yet shown: it shows itself when
// WebKit says it is ready, sized as the page asked. The window owns the view
// and is destroyed when the page calls window.close() or the user closes it.
WebKitWebView* createPopup(WebKitWebView* opener, GtkWindow* main_window);

// The user's browser (or mail program) for `uri`, with an error on stderr
// when none could be started.
void openInBrowser(GtkWindow* parent, const char* uri);

}  // namespace quillmere::shell
