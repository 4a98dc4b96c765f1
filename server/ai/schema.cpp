/*
 * Serialises a Schema tree to JSON text in two dialects that differ only in the case of type
 * names. append writes one node and recurses through object properties in their stored order and
 * through the single array item. schemaToGeminiJson and schemaToJsonSchema only choose the
 * dialect. The factory functions fill the fields each type uses, and member looks a property up by
 * name.
 */
#include "schema.h"

#include <cctype>

#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

std::string lower(std::string text) {
  // The cast through unsigned char is needed because tolower on a negative char is undefined.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void append(std::string& out, const Schema& schema, bool json_schema) {
  out += "{\"type\":";
  store::appendJsonString(out, json_schema ? lower(schema.type) : schema.type);
  if (!schema.description.empty()) {
    out += ",\"description\":";
    store::appendJsonString(out, schema.description);
  }
  // The type tests use the stored upper-case names, so both dialects write the same structure:
  // properties and required only for "OBJECT", items only for "ARRAY".
  if (schema.type == "OBJECT") {
    out += ",\"properties\":{";
    bool first = true;
    for (const auto& [name, member] : schema.properties) {
      if (!first) out += ',';
      first = false;
      store::appendJsonString(out, name);
      out += ':';
      append(out, member, json_schema);
    }
    out += '}';
    if (!schema.required.empty()) {
      out += ",\"required\":[";
      for (std::size_t i = 0; i < schema.required.size(); ++i) {
        if (i) out += ',';
        store::appendJsonString(out, schema.required[i]);
      }
      out += ']';
    }
  }
  // Only the first item is written; an ARRAY with no item is written without an items member.
  if (schema.type == "ARRAY" && !schema.items.empty()) {
    out += ",\"items\":";
    append(out, schema.items.front(), json_schema);
  }
  out += '}';
}

}  // namespace

Schema Schema::array(Schema item, std::string description) {
  Schema schema{"ARRAY", std::move(description)};
  schema.items.push_back(std::move(item));
  return schema;
}

Schema Schema::object(std::vector<std::pair<std::string, Schema>> properties,
                      std::vector<std::string> required, std::string description) {
  Schema schema{"OBJECT", std::move(description)};
  schema.properties = std::move(properties);
  schema.required = std::move(required);
  return schema;
}

// Linear search in declaration order. A duplicated name finds its first entry, and an absent name
// gives null.
const Schema* Schema::member(std::string_view name) const {
  for (const auto& [key, value] : properties) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::string schemaToGeminiJson(const Schema& schema) {
  std::string out;
  append(out, schema, false);
  return out;
}

std::string schemaToJsonSchema(const Schema& schema) {
  std::string out;
  append(out, schema, true);
  return out;
}

}  // namespace quillmere::ai
