/*
 * Builds the two self-contained HTML pages the account service serves: the password reset form and
 * the closing page of the Google pop-up. Each builder draws a fresh nonce, stamps it on its inline
 * style and script elements, and passes the markup to page(). page() adds response headers,
 * including a Content-Security-Policy that lets only those nonce-tagged elements run. Text from
 * the request reaches the pop-up's script only through scriptString, which keeps it inside a
 * string literal.
 */
#include "auth_pages.h"

#include <boost/beast/http/field.hpp>
#include <cstdio>

#include "secrets.h"

namespace quillmere::auth {
namespace {

namespace http = boost::beast::http;

// Shared stylesheet, inlined into both pages under each answer's nonce because the policy allows
// no stylesheet from elsewhere.
constexpr std::string_view kStyle = R"(
body{font-family:system-ui,sans-serif;background:#f4f6fb;color:#1f2937;display:flex;
justify-content:center;align-items:center;min-height:100vh;margin:0}
main{background:#fff;padding:2rem;border-radius:12px;box-shadow:0 4px 24px #0002;width:20rem}
h1{font-size:1.25rem;margin:0 0 1rem}label{display:block;margin:.75rem 0 .25rem;font-size:.9rem}
input{width:100%;box-sizing:border-box;padding:.5rem;border:1px solid #cbd5e1;border-radius:6px}
button{margin-top:1rem;width:100%;padding:.6rem;border:0;border-radius:6px;background:#2a9d8f;
color:#fff;font-weight:600;cursor:pointer}button:disabled{opacity:.6}
#message{margin-top:1rem;font-size:.9rem;min-height:1.2em}.error{color:#b91c1c}.ok{color:#166534}
)";

// Reads the token from the query string, then replaceState removes the query from the address bar
// and history. Submitting posts {token, newPassword} as JSON to the same path. Known error codes
// map to friendly texts, and after an expired or invalid link the form stays hidden because
// retrying cannot succeed. A network failure re-enables the button so the user can try again.
constexpr std::string_view kResetScript = R"(
const token = new URLSearchParams(location.search).get("token") || "";
history.replaceState(null, "", location.pathname);
const form = document.getElementById("form");
const message = document.getElementById("message");
const show = (text, kind) => { message.textContent = text; message.className = kind; };
const texts = {
  "auth/weak-password": "Password should be at least 6 characters.",
  "auth/expired-action-code": "This link has expired. Please ask for a new one.",
  "auth/invalid-action-code": "This link is invalid or has already been used.",
};
if (!token) { show(texts["auth/invalid-action-code"], "error"); form.hidden = true; }
form.addEventListener("submit", async (event) => {
  event.preventDefault();
  const password = form.password.value;
  if (password !== form.confirm.value) { show("The passwords do not match.", "error"); return; }
  form.submit.disabled = true;
  try {
    const answer = await fetch(location.pathname, {
      method: "POST", headers: {"Content-Type": "application/json"},
      body: JSON.stringify({token, newPassword: password}),
    });
    const body = await answer.json();
    if (answer.ok) {
      form.hidden = true;
      show("Your password has been changed. You can now sign in with it.", "ok");
    } else {
      const code = body.error && body.error.code;
      show(texts[code] || (body.error && body.error.message) || "Something went wrong.", "error");
      form.submit.disabled = code === "auth/expired-action-code" || code === "auth/invalid-action-code";
      if (form.submit.disabled) form.hidden = true;
    }
  } catch (error) {
    show("The server cannot be reached. Please try again.", "error");
    form.submit.disabled = false;
  }
});
)";

// Every page is a 200 HTTP/1.1 answer marked no-store, so a page reached with a token is not
// cached.
platform::HttpResponse page(const std::string& nonce, const std::string& html) {
  platform::HttpResponse response{http::status::ok, 11};
  response.set(http::field::content_type, "text/html; charset=utf-8");
  response.set(http::field::cache_control, "no-store");
  response.set("Referrer-Policy", "no-referrer");
  response.set("X-Content-Type-Options", "nosniff");
  response.set("X-Frame-Options", "DENY");
  // default-src 'none' blocks everything not listed, so only the nonce-tagged style and script
  // apply. connect-src 'self' still allows the reset script's fetch to the same origin.
  // form-action 'none' blocks native form submission, so the form works only through the script's
  // preventDefault path.
  response.set("Content-Security-Policy",
               "default-src 'none'; script-src 'nonce-" + nonce + "'; style-src 'nonce-" + nonce +
                   "'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
                   "frame-ancestors 'none'");
  response.body() = html;
  return response;
}

}  // namespace

std::string scriptString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c < 0x20 || c == '<' || c == '>' || c == '&' || c == '\'') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The inputs' minlength and maxlength bound the password in the browser; the script's request
// still depends on the server's answer, such as "auth/weak-password".
platform::HttpResponse resetPasswordPage() {
  auto nonce = randomToken(16);
  std::string html =
      "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
      "<title>Reset your password - Quillmere</title><style nonce=\"" +
      nonce + "\">" + std::string(kStyle) +
      "</style></head><body><main><h1>Reset your password</h1>"
      "<form id=\"form\"><label for=\"password\">New password</label>"
      "<input id=\"password\" name=\"password\" type=\"password\" minlength=\"6\" "
      "maxlength=\"1024\" autocomplete=\"new-password\" required>"
      "<label for=\"confirm\">Repeat the new password</label>"
      "<input id=\"confirm\" name=\"confirm\" type=\"password\" minlength=\"6\" "
      "maxlength=\"1024\" autocomplete=\"new-password\" required>"
      "<button name=\"submit\" type=\"submit\">Save</button></form>"
      "<p id=\"message\" role=\"status\"></p></main><script nonce=\"" +
      nonce + "\">" + std::string(kResetScript) + "</script></body></html>";
  return page(nonce, html);
}

// The origins become a JavaScript array literal, and the script posts the message once per origin.
// postMessage delivers only when the opener's origin matches the given target, and the try/catch
// ignores any call that throws. The window closes itself after 50 ms.
platform::HttpResponse googleCallbackPage(const std::string& state, const std::string& error,
                                          const std::vector<std::string>& opener_origins) {
  auto nonce = randomToken(16);
  std::string origins = "[";
  for (const auto& origin : opener_origins) {
    // A size above 1 means an element already follows "[", so two origins give ["a","b"].
    if (origins.size() > 1) origins += ",";
    origins += scriptString(origin);
  }
  origins += "]";
  std::string message = "{type:\"quillmere-google-sign-in\",state:" + scriptString(state) +
                        (error.empty() ? "" : ",error:" + scriptString(error)) + "}";
  std::string script = "const message=" + message + ";const origins=" + origins +
                       ";if(window.opener){for(const origin of origins){"
                       "try{window.opener.postMessage(message,origin);}catch(e){}}}"
                       "setTimeout(()=>window.close(),50);";
  // The heading depends only on whether `error` is empty; the code itself appears only in the
  // posted message.
  std::string html =
      "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<title>Quillmere sign-in</title><style nonce=\"" +
      nonce + "\">" + std::string(kStyle) + "</style></head><body><main><h1>" +
      (error.empty() ? "Signed in" : "Sign-in did not complete") +
      "</h1><p>You can close this window.</p></main><script nonce=\"" + nonce + "\">" + script +
      "</script></body></html>";
  return page(nonce, html);
}

}  // namespace quillmere::auth
