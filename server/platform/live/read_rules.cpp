#include "read_rules.h"

namespace quillmere::live {
namespace {

bool hasFilter(const store::Query& query, std::string_view field, store::FilterOp op,
               const store::Value& value) {
  for (const auto& filter : query.filters) {
    if (filter.op == op && filter.field.str() == field && filter.value == value) return true;
  }
  return false;
}

}  // namespace

void ReadRules::add(std::string collection_id, CollectionReadRule rule) {
  rules_[std::move(collection_id)] = std::move(rule);
}

const CollectionReadRule* ReadRules::ruleFor(std::string_view collection_id) const {
  auto found = rules_.find(collection_id);
  return found == rules_.end() ? nullptr : &found->second;
}

bool ReadRules::canRead(const Caller& caller, const store::Document& document,
                        store::Store& store) const {
  const auto* rule = ruleFor(document.path.parent().collectionId());
  return rule && rule->document && rule->document(caller, document, store);
}

bool ReadRules::canQuery(const Caller& caller, const store::Query& query,
                         store::Store& store) const {
  const auto* rule = ruleFor(query.collection.collectionId());
  return rule && rule->query && rule->query(caller, query, store);
}

bool hasEqualityFilter(const store::Query& query, std::string_view field,
                       const store::Value& value) {
  return hasFilter(query, field, store::FilterOp::kEqual, value);
}

bool hasArrayContainsFilter(const store::Query& query, std::string_view field,
                            const store::Value& value) {
  return hasFilter(query, field, store::FilterOp::kArrayContains, value);
}

}  // namespace quillmere::live
