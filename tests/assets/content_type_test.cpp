/*
 * Parameterised checks of contentTypeFor(path, body), run as two suites over the same test body.
 * In ByExtension, the extension of the last path segment decides the type, whatever the case of
 * its letters and whatever the body holds. In BySniffing, a path with no known extension falls
 * back to the body's leading bytes, then to text/plain when the body is well-formed UTF-8, and
 * otherwise to application/octet-stream. Each TypeCase carries its own name, which becomes the
 * test's name and is what PrintTo shows when a case fails.
 */
#include "content_type.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quillmere::assets {
namespace {

using namespace std::string_literals;

// name becomes the test name suffix, so it must be a valid identifier and unique within its suite.
struct TypeCase {
  const char* name;
  std::string path;
  std::string body;
  std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class ContentTypeFor : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ContentTypeFor, MatchesExpectedType) {
  const auto& c = GetParam();
  EXPECT_EQ(contentTypeFor(c.path, c.body), c.expected);
}

// The s literal keeps the embedded NUL bytes; a plain string literal would end at the first one.
const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;

// Text types carry "; charset=utf-8" and binary types do not. For "/a.js.map" only the final
// extension, .map, is looked at.
INSTANTIATE_TEST_SUITE_P(
    ByExtension, ContentTypeFor,
    ::testing::Values(
        TypeCase{"html", "/index.html", "", "text/html; charset=utf-8"},
        TypeCase{"upper_case", "/INDEX.HTML", "", "text/html; charset=utf-8"},
        TypeCase{"js", "/a/b.js", "", "text/javascript; charset=utf-8"},
        TypeCase{"mjs", "/w.mjs", "", "text/javascript; charset=utf-8"},
        TypeCase{"css", "/s.css", "", "text/css; charset=utf-8"},
        TypeCase{"json", "/d.json", "", "application/json; charset=utf-8"},
        TypeCase{"manifest", "/m.webmanifest", "", "application/manifest+json; charset=utf-8"},
        TypeCase{"svg", "/i.svg", "", "image/svg+xml; charset=utf-8"},
        TypeCase{"txt", "/r.txt", "", "text/plain; charset=utf-8"},
        TypeCase{"map", "/a.js.map", "", "application/json; charset=utf-8"},
        TypeCase{"jpeg", "/p.jpeg", "", "image/jpeg"}, TypeCase{"jpg", "/p.jpg", "", "image/jpeg"},
        TypeCase{"ico", "/favicon.ico", "", "image/x-icon"},
        TypeCase{"woff2", "/f.woff2", "", "font/woff2"},
        TypeCase{"mp3", "/s/chime.mp3", "", "audio/mpeg"},
        TypeCase{"m4a", "/s/a.m4a", "", "audio/mp4"},
        TypeCase{"wasm", "/x.wasm", "", "application/wasm"},
        // The extension wins over contradicting bytes.
        TypeCase{"extension_beats_body", "/looks.css", kPng, "text/css; charset=utf-8"},
        // Only the last segment's extension counts.
        TypeCase{"dot_in_folder", "/v1.2/readme", "hello\n", "text/plain; charset=utf-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sniffing skips leading whitespace and a UTF-8 byte order mark before matching an HTML tag
// without regard to case. A near tag like "<htmx>" falls through to the text check. An empty body
// counts as text. A leading dot does not make an extension, and any control byte, NUL or malformed
// UTF-8 makes the body octet-stream.
INSTANTIATE_TEST_SUITE_P(
    BySniffing, ContentTypeFor,
    ::testing::Values(
        TypeCase{"png", "/logo", kPng, "image/png"},
        TypeCase{"jpeg", "/p", "\xff\xd8\xff\xe0\0\x10JFIF"s, "image/jpeg"},
        TypeCase{"gif", "/g", "GIF89a\x01\0", "image/gif"},
        TypeCase{"webp", "/w", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
        TypeCase{"wav", "/w", "RIFF\x10\0\0\0WAVEfmt "s, "audio/wav"},
        TypeCase{"ico", "/i", "\0\0\1\0\1\0"s, "image/x-icon"},
        TypeCase{"pdf", "/d", "%PDF-1.7\n", "application/pdf"},
        TypeCase{"woff", "/f", "wOFF\0\1\0\0"s, "font/woff"},
        TypeCase{"woff2", "/f", "wOF2\0\1\0\0"s, "font/woff2"},
        TypeCase{"ogg", "/a", "OggS\0\2"s, "audio/ogg"},
        TypeCase{"mp3_id3", "/a", "ID3\4\0\0"s, "audio/mpeg"},
        TypeCase{"mp3_frame", "/a", "\xff\xfb\x90\x64"s, "audio/mpeg"},
        TypeCase{"wasm", "/m", "\0asm\1\0\0\0"s, "application/wasm"},
        TypeCase{"doctype", "/p", "<!DOCTYPE html><p>", "text/html; charset=utf-8"},
        TypeCase{"html_after_space", "/p", " \r\n\t<HTML lang=en>", "text/html; charset=utf-8"},
        TypeCase{"html_after_bom", "/p", "\xef\xbb\xbf<!doctype html>", "text/html; charset=utf-8"},
        TypeCase{"not_html_tag", "/p", "<htmx>", "text/plain; charset=utf-8"},
        TypeCase{"utf8_text", "/LICENSE", "caf\xc3\xa9 \xf0\x9f\x93\x9a\n",
                 "text/plain; charset=utf-8"},
        TypeCase{"empty", "/empty", "", "text/plain; charset=utf-8"},
        TypeCase{"dotfile_is_not_an_extension", "/.txt", "\x01", "application/octet-stream"},
        TypeCase{"control_char", "/b", "ab\x01"s, "application/octet-stream"},
        TypeCase{"nul", "/b", "ab\0cd"s, "application/octet-stream"},
        TypeCase{"latin1", "/b", "caf\xe9", "application/octet-stream"},
        TypeCase{"overlong_utf8", "/b", "\xc0\xaf", "application/octet-stream"},
        TypeCase{"surrogate_utf8", "/b", "\xed\xa0\x80", "application/octet-stream"},
        TypeCase{"truncated_utf8", "/b", "ok\xe2\x82", "application/octet-stream"},
        // 0xFF 0xFB is a frame sync, but bitrate index 15 is invalid.
        TypeCase{"bad_mp3_frame", "/b", "\xff\xfb\xf0\x00"s, "application/octet-stream"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmere::assets
