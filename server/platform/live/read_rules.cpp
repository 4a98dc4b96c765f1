/*
 * Keeps per-collection read rules, hidden collection ids and access fields in maps keyed by a
 * collection's last path segment, and answers read, query and redaction questions from them. Read
 * and query checks first reject paths that pass through a hidden collection, then look up the rule
 * for the collection holding the document or query; a missing rule or a missing callback means no.
 * visible() copies into the caller's scratch only when a redact callback exists. The free helpers
 * scan a query's filters so that query rules can test what a query pins.
 */
#include "read_rules.h"

#include <iterator>

namespace quillmere::live {
namespace {

// True when some filter has exactly this operator, field text and value; fields are compared as
// whole text, so "team" does not match "team.id".
bool hasFilter(const store::Query& query, std::string_view field, store::FilterOp op,
               const store::Value& value) {
  for (const auto& filter : query.filters) {
    if (filter.op == op && filter.field.str() == field && filter.value == value) return true;
  }
  return false;
}

}  // namespace

void ReadRules::add(std::string collection_id, CollectionReadRule rule) {
  // Assignment, not insertion: a second rule for the same collection id replaces the first.
  rules_[std::move(collection_id)] = std::move(rule);
}

void ReadRules::hide(std::string collection_id) { hidden_.insert(std::move(collection_id)); }

// Walks the path one slash-separated segment at a time and tests segments 0, 2, 4, and so on.
// Example: "accounts/a1/sessions/s9" with "sessions" hidden: segment 0 "accounts" misses, segment
// 2 "sessions" hits, so true.
bool ReadRules::hidden(std::string_view path) const {
  // Collections are the path's odd segments: c/d/c/d...
  for (std::size_t segment = 0; !path.empty(); ++segment) {
    auto slash = path.find('/');
    if (segment % 2 == 0 && hidden_.contains(path.substr(0, slash))) return true;
    // After the last segment the path becomes empty, which ends the loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return false;
}

// std::less<> lets the map be searched with a string_view without building a std::string.
const CollectionReadRule* ReadRules::ruleFor(std::string_view collection_id) const {
  auto found = rules_.find(collection_id);
  return found == rules_.end() ? nullptr : &found->second;
}

bool ReadRules::canRead(const api::Caller& caller, const store::Document& document,
                        store::Store& store) const {
  // The hidden check comes first, so a hidden ancestor overrides any rule for the document's own
  // collection.
  if (hidden(document.path.str())) return false;
  const auto* rule = ruleFor(document.path.parent().collectionId());
  return rule && rule->document && rule->document(caller, document, store);
}

bool ReadRules::mayHoldReadable(const store::CollectionPath& collection) const {
  if (hidden(collection.str())) return false;
  const auto* rule = ruleFor(collection.collectionId());
  // Looks only at whether a document callback exists, with no caller or document, so the answer is
  // the same for every caller and whether or not a document is there.
  return rule && rule->document;
}

bool ReadRules::canQuery(const api::Caller& caller, const store::Query& query,
                         store::Store& store) const {
  if (hidden(query.collection.str())) return false;
  const auto* rule = ruleFor(query.collection.collectionId());
  // A collection with only a document rule cannot be queried, since the query callback must exist
  // and agree.
  return rule && rule->query && rule->query(caller, query, store);
}

bool ReadRules::redacts(std::string_view collection_id) const {
  const auto* rule = ruleFor(collection_id);
  return rule && rule->redact;
}

const store::Document& ReadRules::visible(const api::Caller& caller,
                                          const store::Document& document,
                                          std::optional<store::Document>& scratch) const {
  const auto* rule = ruleFor(document.path.parent().collectionId());
  // Without a redact callback the stored document is returned by reference and scratch is left
  // untouched.
  if (!rule || !rule->redact) return document;
  // The copy lives in the caller's scratch, so the returned reference is only good until scratch
  // is reused or destroyed.
  scratch = document;
  rule->redact(caller, *scratch);
  return *scratch;
}

void ReadRules::addAccessFields(std::string collection_id, std::vector<std::string> fields) {
  // operator[] creates the list on first use; repeated calls append to it.
  auto& known = access_fields_[std::move(collection_id)];
  known.insert(known.end(), std::make_move_iterator(fields.begin()),
               std::make_move_iterator(fields.end()));
}

bool ReadRules::changesAccess(const store::DocumentChange& change) const {
  auto found = access_fields_.find(change.path.parent().collectionId());
  if (found == access_fields_.end()) return false;
  // With access fields declared, a create or delete (no before or no after) always counts as an
  // access change.
  if (!change.before || !change.after) return true;
  for (const auto& field : found->second) {
    const auto* before = change.before->data.find(field);
    const auto* after = change.after->data.find(field);
    // A field changed when it exists on one side only or both values differ; example: "team"
    // present before and absent after gives true.
    if ((before == nullptr) != (after == nullptr) || (before && *before != *after)) return true;
  }
  return false;
}

// Returns the first "==" filter on the field; the pointer is into the query and valid only while
// it lives.
const store::Value* equalityValue(const store::Query& query, std::string_view field) {
  for (const auto& filter : query.filters) {
    if (filter.op == store::FilterOp::kEqual && filter.field.str() == field) return &filter.value;
  }
  return nullptr;
}

const store::Value::List* inValues(const store::Query& query, std::string_view field) {
  for (const auto& filter : query.filters) {
    // An "in" filter whose value is not a list is passed over.
    if (filter.op == store::FilterOp::kIn && filter.field.str() == field && filter.value.isList()) {
      return &filter.value.list();
    }
  }
  return nullptr;
}

bool mentionsField(const store::Query& query, std::string_view field) {
  auto names = [&](const store::FieldPath& path) {
    auto text = path.str();
    // Matches the field itself or a dotted sub-path: with field "team", "team" and "team.id" match
    // but "teams" does not, since the next character must be a dot.
    return text == field ||
           (text.starts_with(field) && text.size() > field.size() && text[field.size()] == '.');
  };
  for (const auto& filter : query.filters) {
    if (names(filter.field)) return true;
  }
  // Ordering on the field counts as mentioning it, not only filtering.
  for (const auto& order : query.order_by) {
    if (names(order.field)) return true;
  }
  return false;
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
