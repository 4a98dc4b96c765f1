// Schema: the shape an AI answer must follow, sent as `responseSchema`. It
// keeps members in the order the operation lists them (the order is part of
// what the model sees), which the store's sorted maps cannot.
//
// Thread-safety: a plain value type.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillmere::ai {

struct Schema {
  // "STRING", "INTEGER", "BOOLEAN", "ARRAY" or "OBJECT".
  std::string type;
  std::string description;  // empty: none
  std::vector<std::pair<std::string, Schema>> properties;
  std::vector<Schema> items;  // ARRAY: exactly one element
  std::vector<std::string> required;

  static Schema string(std::string description = {}) { return {"STRING", std::move(description)}; }
  static Schema integer(std::string description = {}) {
    return {"INTEGER", std::move(description)};
  }
  static Schema boolean(std::string description = {}) {
    return {"BOOLEAN", std::move(description)};
  }
  static Schema array(Schema item, std::string description = {});
  static Schema object(std::vector<std::pair<std::string, Schema>> properties,
                       std::vector<std::string> required, std::string description = {});

  const Schema* member(std::string_view name) const;
};

// The schema in the generate-content vocabulary (upper-case type names).
std::string schemaToGeminiJson(const Schema& schema);
// The schema as standard JSON Schema (lower-case type names).
std::string schemaToJsonSchema(const Schema& schema);

}  // namespace quillmere::ai
