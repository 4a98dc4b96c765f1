/*
 * Validates the fields a read may keep and cuts documents down to them. The constructor rejects
 * empty, oversized, unqueryable or overlapping selections. Because of that, selectFields and
 * placeField can rebuild nested maps without one selected value sitting where another field needs
 * a map. Store::queryFields is the fallback that applies selectFields to full query results.
 */
#include "field_selection.h"

#include <string>

#include "query.h"
#include "store.h"
#include "store_error.h"

namespace quillmere::store {
namespace {

[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, message);
}

std::vector<FieldPath> parseAll(std::initializer_list<std::string_view> dotted) {
  std::vector<FieldPath> fields;
  fields.reserve(dotted.size());
  for (auto path : dotted) fields.push_back(FieldPath::parse(path));
  return fields;
}

}  // namespace

FieldSelection::FieldSelection(std::initializer_list<std::string_view> dotted)
    : FieldSelection(parseAll(dotted)) {}

FieldSelection::FieldSelection(std::vector<FieldPath> fields) : fields_(std::move(fields)) {
  if (fields_.empty()) invalid("a field selection needs at least one field");
  if (fields_.size() > kMaxSelectedFields) {
    invalid("a field selection takes at most " + std::to_string(kMaxSelectedFields) + " fields");
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FieldPath& field = fields_[i];
    if (field.isDocumentId() || !isQueryableField(field)) {
      invalid("field \"" + field.str() +
              "\" cannot be selected: use segments of [A-Za-z0-9_], at most 256 bytes");
    }
    // Each field is compared with every earlier one, in both directions: "profile" and
    // "profile.city" overlap, but "profile.city" and "profile.zip" do not.
    for (std::size_t j = 0; j < i; ++j) {
      if (field.isWithin(fields_[j]) || fields_[j].isWithin(field)) {
        invalid("fields \"" + fields_[j].str() + "\" and \"" + field.str() + "\" overlap");
      }
    }
  }
}

void placeField(Value::Map& data, const FieldPath& field, Value value) {
  Value::Map* map = &data;
  const auto& segments = field.segments();
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    // try_emplace keeps a map that is already there, so "profile.city" and "profile.zip" share one
    // "profile" map.
    auto [it, inserted] = map->try_emplace(segments[i], Value::Map{});
    map = &it->second.map();
  }
  (*map)[segments.back()] = std::move(value);
}

Value selectFields(const Value& data, const FieldSelection& selection) {
  Value::Map out;
  for (const FieldPath& field : selection.fields()) {
    // Fields the document lacks are skipped, so the result can be an empty map.
    if (const Value* value = data.find(field.segments())) placeField(out, field, *value);
  }
  return out;
}

// Stores without their own extraction read whole documents and keep the
// selected fields, which gives the same answers.
std::vector<Document> Store::queryFields(const Query& query, const FieldSelection& selection) {
  std::vector<Document> documents = this->query(query);
  for (Document& document : documents) document.data = selectFields(document.data, selection);
  return documents;
}

}  // namespace quillmere::store
