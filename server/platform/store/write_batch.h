// WriteBatch: up to 500 writes committed together, all or nothing, and
// applyWrite, the backend-independent rule that turns one write and the
// document's current state into its next state.
//
// Writes:
//  - add(collection, data): create a document with a generated id (returns its path);
//  - create(path, data): create; the commit fails with failed-precondition
//    when the document already exists;
//  - set(path, data): create or replace the whole document;
//  - update(path, fields): change the named fields (dotted paths, missing maps
//    on the way are created, non-map values on the way are replaced by maps)
//    and leave the others; the commit fails with not-found when the document
//    does not exist;
//  - remove(path): delete (a missing document is not an error).
// Field transforms run after the write's data or field updates, against the
// resulting document: server timestamp (the commit's time), array union
// (append the elements not already present; a missing or non-list field
// becomes the distinct elements), array removal (drop every element equal to
// one given; a missing or non-list field becomes an empty list), delete-field.
//
// Thread-safety: none; one thread builds a batch.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "document.h"
#include "document_path.h"
#include "value.h"

namespace quillmere::store {

inline constexpr std::size_t kMaxBatchWrites = 500;

struct FieldUpdate {
  FieldUpdate(FieldPath field, Value value) : field(std::move(field)), value(std::move(value)) {}
  // `dotted` is parsed with FieldPath::parse.
  FieldUpdate(std::string_view dotted, Value value)
      : field(FieldPath::parse(dotted)), value(std::move(value)) {}

  FieldPath field;
  Value value;
};

struct FieldTransform {
  enum class Kind { kServerTimestamp, kArrayUnion, kArrayRemove, kDeleteField };

  // `dotted` is parsed with FieldPath::parse.
  static FieldTransform serverTimestamp(std::string_view dotted);
  static FieldTransform arrayUnion(std::string_view dotted, Value::List elements);
  static FieldTransform arrayRemove(std::string_view dotted, Value::List elements);
  static FieldTransform deleteField(std::string_view dotted);

  Kind kind;
  FieldPath field;
  Value::List elements;  // for array union and removal
};

struct Write {
  enum class Kind { kCreate, kSet, kUpdate, kDelete };

  Kind kind;
  DocumentPath path;
  Value::Map data;                   // create and set
  std::vector<FieldUpdate> updates;  // update
  std::vector<FieldTransform> transforms;
};

class WriteBatch {
 public:
  // Each adder throws StoreError(invalid-argument) when the batch already
  // holds 500 writes, or when two field paths of one write overlap ("a" and
  // "a.b", or the same field twice).
  DocumentPath add(const CollectionPath& collection, Value::Map data,
                   std::vector<FieldTransform> transforms = {});
  void create(const DocumentPath& path, Value::Map data,
              std::vector<FieldTransform> transforms = {});
  void set(const DocumentPath& path, Value::Map data, std::vector<FieldTransform> transforms = {});
  void update(const DocumentPath& path, std::vector<FieldUpdate> updates,
              std::vector<FieldTransform> transforms = {});
  void remove(const DocumentPath& path);

  const std::vector<Write>& writes() const { return writes_; }
  std::size_t size() const { return writes_.size(); }
  bool empty() const { return writes_.empty(); }

 private:
  void push(Write write);
  std::vector<Write> writes_;
};

// The document after `write`, given the current document (nullopt when
// absent); nullopt when the write deletes it. `commit_time` becomes the
// updated time (and the created time of a new document) and the value of
// server timestamps. Throws StoreError: not-found (update of a missing
// document), failed-precondition (create of an existing one).
std::optional<Document> applyWrite(const Write& write, const std::optional<Document>& current,
                                   Timestamp commit_time);

}  // namespace quillmere::store
