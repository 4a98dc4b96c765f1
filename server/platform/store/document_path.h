// Paths of documents and collections, field paths inside documents, and
// document id generation.
//
// A path is "/"-separated segments: a collection path has an odd number
// ("ideas", "ideas/abc/messages"), a document path an even number
// ("ideas/abc", "ideas/abc/messages/m1"). Segments are non-empty valid UTF-8,
// hold no "/", are at most 1500 bytes, and are not ".", ".." or a reserved
// name of the form "__x__". A path has at most 100 segments.
//
// Thread-safety: value types; generateId() may run concurrently.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::store {

inline constexpr std::size_t kMaxSegmentBytes = 1500;
inline constexpr std::size_t kMaxPathSegments = 100;

class DocumentPath;

class CollectionPath {
 public:
  // Throws StoreError(invalid-argument) unless `path` is a valid collection path.
  static CollectionPath parse(std::string_view path);

  const std::string& str() const { return path_; }
  // The last segment ("messages" for "ideas/abc/messages").
  std::string_view collectionId() const;
  // The document a subcollection belongs to; throws StoreError(invalid-argument)
  // for a top-level collection.
  DocumentPath parent() const;
  bool isTopLevel() const { return path_.find('/') == std::string::npos; }
  // Throws StoreError(invalid-argument) unless `id` is a valid segment.
  DocumentPath document(std::string_view id) const;

  auto operator<=>(const CollectionPath&) const = default;

 private:
  explicit CollectionPath(std::string path) : path_(std::move(path)) {}
  friend class DocumentPath;
  std::string path_;
};

class DocumentPath {
 public:
  // Throws StoreError(invalid-argument) unless `path` is a valid document path.
  static DocumentPath parse(std::string_view path);

  const std::string& str() const { return path_; }
  std::string_view id() const;
  CollectionPath parent() const;
  // Throws StoreError(invalid-argument) unless `id` is a valid segment.
  CollectionPath collection(std::string_view id) const;

  auto operator<=>(const DocumentPath&) const = default;

 private:
  explicit DocumentPath(std::string path) : path_(std::move(path)) {}
  friend class CollectionPath;
  std::string path_;
};

// Throws StoreError(invalid-argument) unless `segment` is a valid path segment.
void validateSegment(std::string_view segment);

// A path of map keys inside a document: "a.b.c" is {"a","b","c"}. The special
// path "__name__" stands for the document id.
class FieldPath {
 public:
  // Keys given one by one (any non-empty text, dots included).
  explicit FieldPath(std::vector<std::string> segments);
  // Splits a dotted path; throws StoreError(invalid-argument) on empty
  // segments or a path over 1500 bytes.
  static FieldPath parse(std::string_view dotted);
  static FieldPath documentId();

  const std::vector<std::string>& segments() const { return segments_; }
  bool isDocumentId() const { return segments_.size() == 1 && segments_[0] == "__name__"; }
  // The dotted form.
  std::string str() const;
  // True when this path equals `other` or lies inside it ("a.b" is within "a").
  bool isWithin(const FieldPath& other) const;

  auto operator<=>(const FieldPath&) const = default;

 private:
  std::vector<std::string> segments_;
};

// 20 characters from [A-Za-z0-9], uniformly drawn from the system's random
// source (getrandom). Throws StoreError(internal) if that source fails.
std::string generateId();

}  // namespace quillmere::store
