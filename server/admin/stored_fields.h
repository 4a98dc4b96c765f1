// Lenient readers of stored document fields for the administration figures:
// a field of the wrong type counts as missing, so one odd document never
// fails a whole table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quillmere::admin {

inline bool flag(const store::Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->type() == store::Value::Type::kBool && value->boolean();
}

// The non-empty text of `field`, else `fallback`.
inline std::string textOr(const store::Value& record, std::string_view field,
                          std::string_view fallback) {
  const auto* value = record.find(field);
  if (value && value->isString() && !value->string().empty()) return value->string();
  return std::string(fallback);
}

inline std::size_t listSize(const store::Value& record, std::string_view field) {
  const auto* value = record.find(field);
  return value && value->isList() ? value->list().size() : 0;
}

// The texts of list `field` joined by ", ", else `fallback` when there are none.
inline std::string joinedOr(const store::Value& record, std::string_view field,
                            std::string_view fallback) {
  std::string out;
  if (const auto* value = record.find(field); value && value->isList()) {
    for (const auto& entry : value->list()) {
      if (!entry.isString()) continue;
      if (!out.empty()) out += ", ";
      out += entry.string();
    }
  }
  return out.empty() ? std::string(fallback) : out;
}

// Every document of `collection` with only the fields a computation reads.
inline std::vector<store::Document> readFields(store::Store& store, std::string_view collection,
                                               const store::FieldSelection& fields) {
  return store.queryFields(store::Query{store::CollectionPath::parse(collection)}, fields);
}

inline store::Value columnList(std::span<const std::string_view> columns) {
  store::Value::List out;
  for (auto column : columns) out.emplace_back(column);
  return out;
}

}  // namespace quillmere::admin
