/*
 * Parses and builds slash-separated collection and document paths, dotted field paths, and random
 * document ids. Every path goes through checkPath, which runs validateSegment on each segment and
 * counts the segments; whether that count is odd or even decides between a collection path and a
 * document path. Child paths are made by appending one checked segment and then checking the whole
 * path again, so the private constructors behind parse and the child builders only receive checked
 * text. Each failure throws StoreError with the invalid-argument code.
 */
#include "document_path.h"

#include <simdjson.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>

#include "store_error.h"

namespace quillmere::store {
namespace {

[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, message);
}

// Checks every segment; returns how many there are.
std::size_t checkPath(std::string_view path) {
  if (path.empty()) invalid("empty path");
  std::size_t count = 0;
  std::size_t start = 0;
  // Walks one segment at a time: "ideas/abc" gives "ideas", then "abc" with no slash left, and
  // returns 2. A leading, trailing or doubled slash gives an empty segment, which validateSegment
  // rejects.
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string_view segment = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    validateSegment(segment);
    if (++count > kMaxPathSegments) invalid("path has more than 100 segments");
    if (slash == std::string_view::npos) return count;
    start = slash + 1;
  }
}

}  // namespace

void validateSegment(std::string_view segment) {
  if (segment.empty()) invalid("path segment is empty");
  if (segment.size() > kMaxSegmentBytes) invalid("path segment is longer than 1500 bytes");
  if (segment.find('/') != std::string_view::npos) invalid("path segment contains \"/\"");
  if (segment == "." || segment == "..") invalid("path segment is \".\" or \"..\"");
  // The size test keeps "__" and "___" valid, since their opening and closing marks would overlap.
  if (segment.size() >= 4 && segment.starts_with("__") && segment.ends_with("__")) {
    invalid("path segment \"" + std::string(segment) + "\" is a reserved name");
  }
  if (!simdjson::validate_utf8(segment.data(), segment.size())) {
    invalid("path segment is not valid UTF-8");
  }
}

CollectionPath CollectionPath::parse(std::string_view path) {
  // Odd counts are collections: "ideas" (1 segment) passes, and "ideas/abc" (2 segments) is
  // rejected.
  if (checkPath(path) % 2 == 0) {
    invalid("\"" + std::string(path) + "\" is a document path, not a collection path");
  }
  return CollectionPath(std::string(path));
}

std::string_view CollectionPath::collectionId() const {
  auto slash = path_.rfind('/');
  return slash == std::string::npos ? std::string_view(path_)
                                    : std::string_view(path_).substr(slash + 1);
}

DocumentPath CollectionPath::parent() const {
  auto slash = path_.rfind('/');
  if (slash == std::string::npos) invalid("\"" + path_ + "\" is a top-level collection");
  return DocumentPath(path_.substr(0, slash));
}

DocumentPath CollectionPath::document(std::string_view id) const {
  // Checking the id on its own rejects one holding "/", which checkPath would otherwise read as
  // two segments; the second check catches a path that grows past 100 segments.
  validateSegment(id);
  std::string path = path_ + "/" + std::string(id);
  checkPath(path);
  return DocumentPath(std::move(path));
}

DocumentPath DocumentPath::parse(std::string_view path) {
  if (checkPath(path) % 2 == 1) {
    invalid("\"" + std::string(path) + "\" is a collection path, not a document path");
  }
  return DocumentPath(std::string(path));
}

std::string_view DocumentPath::id() const {
  // A document path has at least two segments, so rfind always finds a slash; the id is the text
  // after it.
  return std::string_view(path_).substr(path_.rfind('/') + 1);
}

CollectionPath DocumentPath::parent() const {
  return CollectionPath(path_.substr(0, path_.rfind('/')));
}

CollectionPath DocumentPath::collection(std::string_view id) const {
  validateSegment(id);
  std::string path = path_ + "/" + std::string(id);
  checkPath(path);
  return CollectionPath(std::move(path));
}

FieldPath::FieldPath(std::vector<std::string> segments) : segments_(std::move(segments)) {
  if (segments_.empty()) invalid("empty field path");
  std::size_t bytes = 0;
  for (const std::string& segment : segments_) {
    if (segment.empty()) invalid("field path has an empty segment");
    bytes += segment.size() + 1;
  }
  // Each segment counts one extra byte for its joining dot, and the last segment has none, hence
  // the extra 1: "a" and "bc" count 2 + 3 = 5 for the 4-byte "a.bc".
  if (bytes > kMaxSegmentBytes + 1) invalid("field path is longer than 1500 bytes");
}

FieldPath FieldPath::parse(std::string_view dotted) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = dotted.find('.', start);
    segments.emplace_back(
        dotted.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    // A leading, trailing or doubled dot gives an empty segment, reported with the whole dotted
    // text.
    if (segments.back().empty()) {
      invalid("field path \"" + std::string(dotted) + "\" has an empty segment");
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return FieldPath(std::move(segments));
}

FieldPath FieldPath::documentId() { return FieldPath({"__name__"}); }

std::string FieldPath::str() const {
  std::string out;
  for (const std::string& segment : segments_) {
    if (!out.empty()) out.push_back('.');
    out.append(segment);
  }
  return out;
}

bool FieldPath::isWithin(const FieldPath& other) const {
  if (other.segments_.size() > segments_.size()) return false;
  // Compares whole segments as a prefix: "a.b" is within "a", but "ab" is not within "a".
  return std::equal(other.segments_.begin(), other.segments_.end(), segments_.begin());
}

std::string generateId() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // 248 = 4 * 62: bytes at or above it are dropped so that every character
  // is equally likely.
  constexpr unsigned kLimit = 4 * kAlphabet.size();
  std::string id;
  unsigned char bytes[32];
  // getrandom may fill fewer bytes than asked, and some bytes are dropped, so draws repeat until
  // 20 characters are kept.
  while (id.size() < 20) {
    ssize_t got = getrandom(bytes, sizeof bytes, 0);
    if (got < 0) {
      // An interrupted call is retried, not reported.
      if (errno == EINTR) continue;
      throw StoreError(ErrorCode::kInternal, "the system's random source failed");
    }
    for (ssize_t i = 0; i < got && id.size() < 20; ++i) {
      // Byte 70 gives 70 % 62 = 8, the character "I"; byte 250 is skipped.
      if (bytes[i] < kLimit) id.push_back(kAlphabet[bytes[i] % kAlphabet.size()]);
    }
  }
  return id;
}

}  // namespace quillmere::store
