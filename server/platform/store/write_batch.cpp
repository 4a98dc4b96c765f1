/*
 * Builds and applies batched document writes. Each WriteBatch adder wraps its arguments in a Write
 * and hands it to push, which caps the batch at kMaxBatchWrites and rejects a write whose field
 * paths overlap. applyWrite later turns one Write and the document's current state into the next
 * state. It picks the base map by write kind, then runs the write's transforms in order against
 * that map, all stamped with one commit time. The field helpers walk FieldPath segments through
 * nested Value maps: setField creates maps as it goes, while findField and removeField stop
 * quietly at a missing or non-map step.
 */
#include "write_batch.h"

#include <algorithm>

#include "store_error.h"

namespace quillmere::store {
namespace {

// Argument checks in push and checkNoOverlap report through here, so callers see a StoreError with
// kInvalidArgument.
[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, message);
}

// Sets the field, creating maps on the way and replacing non-map values there.
void setField(Value::Map& root, const FieldPath& path, Value value) {
  // segments.back() is read without a check, so the path must have at least one segment.
  const auto& segments = path.segments();
  Value::Map* map = &root;
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    // operator[] inserts a default Value for a missing segment, and the next line turns any
    // non-map into a map. For example, setting "a.b.c" on {a: 5} replaces 5 with {} and ends as
    // {a: {b: {c: value}}}.
    Value& child = (*map)[segments[i]];
    if (!child.isMap()) child = Value::Map{};
    map = &child.map();
  }
  (*map)[segments.back()] = std::move(value);
}

// Returns a pointer into root that holds only until root is next changed. It returns nullptr when
// a step is missing or not a map, or when the last segment is absent.
Value* findField(Value::Map& root, const FieldPath& path) {
  const auto& segments = path.segments();
  Value::Map* map = &root;
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    auto it = map->find(segments[i]);
    if (it == map->end() || !it->second.isMap()) return nullptr;
    map = &it->second.map();
  }
  auto it = map->find(segments.back());
  return it == map->end() ? nullptr : &it->second;
}

// A missing or non-map intermediate step means the field cannot exist, so removal does nothing
// rather than fail.
void removeField(Value::Map& root, const FieldPath& path) {
  const auto& segments = path.segments();
  Value::Map* map = &root;
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    auto it = map->find(segments[i]);
    if (it == map->end() || !it->second.isMap()) return;
    map = &it->second.map();
  }
  map->erase(segments.back());
}

// This is a linear scan using Value equality, so union and removal cost the product of the two
// list lengths.
bool contains(const Value::List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void applyTransform(Value::Map& data, const FieldTransform& transform, Timestamp commit_time) {
  switch (transform.kind) {
    case FieldTransform::Kind::kServerTimestamp:
      setField(data, transform.field, Value(commit_time));
      return;
    case FieldTransform::Kind::kArrayUnion: {
      // If the field is missing or holds a non-list, setField makes it [] and it is found again.
      // For example, "tags" holding 3 becomes [], then union [a, a, b] gives [a, b], because each
      // element is checked against the growing list.
      Value* current = findField(data, transform.field);
      if (!current || !current->isList()) {
        setField(data, transform.field, Value::List{});
        current = findField(data, transform.field);
      }
      Value::List& list = current->list();
      for (const Value& element : transform.elements) {
        if (!contains(list, element)) list.push_back(element);
      }
      return;
    }
    case FieldTransform::Kind::kArrayRemove: {
      Value* current = findField(data, transform.field);
      // A missing or non-list field has nothing to remove from, so it becomes an empty list.
      if (!current || !current->isList()) {
        setField(data, transform.field, Value::List{});
        return;
      }
      // Drops every occurrence: [1, 2, 1, 3] minus [1] gives [2, 3].
      std::erase_if(current->list(),
                    [&](const Value& item) { return contains(transform.elements, item); });
      return;
    }
    case FieldTransform::Kind::kDeleteField:
      removeField(data, transform.field);
      return;
  }
}

// Compares every pair among the write's update and transform paths, testing isWithin in both
// directions so that a prefix on either side is caught. As a result, a transform may not touch a
// field that the same write updates.
void checkNoOverlap(const Write& write) {
  std::vector<const FieldPath*> fields;
  for (const FieldUpdate& update : write.updates) fields.push_back(&update.field);
  for (const FieldTransform& transform : write.transforms) fields.push_back(&transform.field);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      if (fields[i]->isWithin(*fields[j]) || fields[j]->isWithin(*fields[i])) {
        invalid("a write names overlapping fields \"" + fields[i]->str() + "\" and \"" +
                fields[j]->str() + "\"");
      }
    }
  }
}

}  // namespace

FieldTransform FieldTransform::serverTimestamp(std::string_view dotted) {
  return {Kind::kServerTimestamp, FieldPath::parse(dotted), {}};
}

FieldTransform FieldTransform::arrayUnion(std::string_view dotted, Value::List elements) {
  return {Kind::kArrayUnion, FieldPath::parse(dotted), std::move(elements)};
}

FieldTransform FieldTransform::arrayRemove(std::string_view dotted, Value::List elements) {
  return {Kind::kArrayRemove, FieldPath::parse(dotted), std::move(elements)};
}

FieldTransform FieldTransform::deleteField(std::string_view dotted) {
  return {Kind::kDeleteField, FieldPath::parse(dotted), {}};
}

// Both checks run before anything is stored, so a rejected write leaves the batch unchanged; the
// 501st push throws and 500 writes are kept.
void WriteBatch::push(Write write) {
  if (writes_.size() >= kMaxBatchWrites) invalid("a batch holds at most 500 writes");
  checkNoOverlap(write);
  writes_.push_back(std::move(write));
}

DocumentPath WriteBatch::add(const CollectionPath& collection, Value::Map data,
                             std::vector<FieldTransform> transforms) {
  // The path exists as soon as the write is queued, so the caller has it before commit. It is
  // queued as a create, so a document already at that id fails the commit.
  DocumentPath path = collection.document(generateId());
  push({Write::Kind::kCreate, path, std::move(data), {}, std::move(transforms)});
  return path;
}

void WriteBatch::create(const DocumentPath& path, Value::Map data,
                        std::vector<FieldTransform> transforms) {
  push({Write::Kind::kCreate, path, std::move(data), {}, std::move(transforms)});
}

void WriteBatch::set(const DocumentPath& path, Value::Map data,
                     std::vector<FieldTransform> transforms) {
  push({Write::Kind::kSet, path, std::move(data), {}, std::move(transforms)});
}

void WriteBatch::update(const DocumentPath& path, std::vector<FieldUpdate> updates,
                        std::vector<FieldTransform> transforms) {
  push({Write::Kind::kUpdate, path, {}, std::move(updates), std::move(transforms)});
}

void WriteBatch::remove(const DocumentPath& path) {
  push({Write::Kind::kDelete, path, {}, {}, {}});
}

std::optional<Document> applyWrite(const Write& write, const std::optional<Document>& current,
                                   Timestamp commit_time) {
  Value::Map data;
  // An existing document keeps its created time. A new one, including one made by set, takes the
  // commit time.
  Timestamp created = current ? current->created : commit_time;
  switch (write.kind) {
    case Write::Kind::kDelete:
      // Delete returns before the transform loop, so a delete's transforms never run.
      return std::nullopt;
    case Write::Kind::kCreate:
      if (current) {
        throw StoreError(ErrorCode::kFailedPrecondition,
                         "document already exists: " + write.path.str());
      }
      // Create and set start from the write's data alone, so set discards every current field.
      data = write.data;
      break;
    case Write::Kind::kSet:
      data = write.data;
      break;
    case Write::Kind::kUpdate:
      if (!current) {
        throw StoreError(ErrorCode::kNotFound, "no document to update: " + write.path.str());
      }
      // Update starts from a copy of the current fields and applies its updates in order.
      data = current->data.map();
      for (const FieldUpdate& update : write.updates) setField(data, update.field, update.value);
      break;
  }
  // Transforms see the base just built. For example, set {tags: [1]} with arrayUnion tags [2]
  // stores [1, 2].
  for (const FieldTransform& transform : write.transforms) {
    applyTransform(data, transform, commit_time);
  }
  // The updated time is always commit_time, even when nothing changed.
  return Document{write.path, Value(std::move(data)), created, commit_time};
}

}  // namespace quillmere::store
