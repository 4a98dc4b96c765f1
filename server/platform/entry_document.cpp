/*
 * Builds the entry page the server sends. renderEntryDocument assembles a content-security policy
 * from the settings and writes it, attribute-escaped, into the page's placeholders along with the
 * backend origin. withPagePreview then rewrites the title and preview meta tags of a page already
 * rendered. All editing is plain string search and replace on the HTML with no parsing, so each
 * helper finds a tag only when it is spelled exactly as searched.
 */
#include "entry_document.h"

namespace quillmere::platform {
namespace {

// Escapes the characters that could end a double-quoted attribute or open a tag; single quotes
// pass unchanged, so the result belongs only inside double quotes. For example `a"b<c` becomes
// `a&quot;b&lt;c`.
std::string escapeAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The next search starts after the text just inserted, so a replacement that itself contains
  // `from` is not replaced again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void appendSources(std::string& directive, const std::vector<std::string>& sources) {
  // Each source goes in with a leading space, so an empty list leaves the directive as it was.
  for (const auto& source : sources) directive += " " + source;
}

// "http://host:port" -> "ws://host:port" (and https -> wss) for live queries.
std::string socketOrigin(const std::string& origin) {
  // Any other scheme yields an empty string, and the caller then adds only the HTTP origin.
  if (origin.starts_with("https://")) return "wss://" + origin.substr(8);
  if (origin.starts_with("http://")) return "ws://" + origin.substr(7);
  return {};
}

// Replaces the value of the content attribute of the first tag that starts
// with `tag_start` (such as `<meta property="og:title"`); adds the tag
// before </head> when there is none.
void setMetaContent(std::string& page, std::string_view tag_start, const std::string& escaped) {
  auto tag = page.find(tag_start);
  if (tag != std::string::npos) {
    auto tag_end = page.find('>', tag);
    constexpr std::string_view kContent = "content=\"";
    auto value = page.find(kContent, tag);
    // The content attribute counts only when it comes before this tag's closing '>'. Otherwise the
    // search would have reached a later tag's value, so a new tag is added instead and the matched
    // one is left as it stands.
    if (value != std::string::npos && value < tag_end) {
      value += kContent.size();
      auto value_end = page.find('"', value);
      if (value_end != std::string::npos) {
        page.replace(value, value_end - value, escaped);
        return;
      }
    }
  }
  auto head_end = page.find("</head>");
  // A page without </head> comes back unchanged.
  if (head_end == std::string::npos) return;
  page.insert(head_end, std::string(tag_start) + " content=\"" + escaped + "\" />");
}

void setTitle(std::string& page, const std::string& escaped) {
  auto open = page.find("<title>");
  // close stays npos when <title> is absent, which sends both that case and an unclosed <title> to
  // the insertion below.
  auto close = open == std::string::npos ? open : page.find("</title>", open);
  if (close != std::string::npos) {
    // Skips the opening tag so only the text between the tags is replaced.
    open += std::string_view("<title>").size();
    page.replace(open, close - open, escaped);
    return;
  }
  auto head_end = page.find("</head>");
  if (head_end != std::string::npos) page.insert(head_end, "<title>" + escaped + "</title>");
}

}  // namespace

std::string withPagePreview(std::string_view document, const PagePreview& preview) {
  std::string page(document);
  // Each value is escaped once and reused for every tag it fills.
  auto title = escapeAttribute(preview.title);
  auto description = escapeAttribute(preview.description);
  setTitle(page, title);
  setMetaContent(page, R"(<meta property="og:title")", title);
  setMetaContent(page, R"(<meta name="twitter:title")", title);
  setMetaContent(page, R"(<meta name="description")", description);
  setMetaContent(page, R"(<meta property="og:description")", description);
  setMetaContent(page, R"(<meta name="twitter:description")", description);
  return page;
}

std::string contentSecurityPolicy(const EntryDocumentSettings& settings) {
  std::string connect = "connect-src 'self'";
  if (!settings.backend_origin.empty()) {
    connect += " " + settings.backend_origin;
    if (auto socket = socketOrigin(settings.backend_origin); !socket.empty())
      connect += " " + socket;
  }
  appendSources(connect, settings.connect_hosts);
  std::string media = "media-src 'self' blob:";
  appendSources(media, settings.media_hosts);

  std::string policy =
      "default-src 'self'; "
      "script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
      "style-src 'self' 'unsafe-inline'; "
      "font-src 'self' data:; "
      "img-src 'self' data: https: blob:; " +
      media + "; " + connect +
      "; "
      "frame-src 'self'; "
      "object-src 'none'; "
      "base-uri 'self'; "
      "form-action 'self'";
  if (settings.upgrade_insecure_requests) policy += "; upgrade-insecure-requests";
  return policy;
}

std::string renderEntryDocument(std::string_view html, const EntryDocumentSettings& settings) {
  std::string page(html);
  // Escaping leaves the policy's single-quoted keywords such as 'self' as they are, since single
  // quotes are not escaped.
  replaceAll(page, "__QUILLMERE_CSP__", escapeAttribute(contentSecurityPolicy(settings)));
  replaceAll(page, "__QUILLMERE_BACKEND__", escapeAttribute(settings.backend_origin));
  return page;
}

}  // namespace quillmere::platform
