// ReadRules: who may read which documents, per collection (named by its last
// path segment: "ideas", "messages", ...). Deny by default: a collection
// without a rule is readable by nobody through the API.
//
// A rule answers two questions: may this caller read this document, and is
// this query certain to return only documents the caller may read. A query
// that could return one the caller may not read is refused as a whole
// ("permission-denied"), so results never depend on silently dropped
// documents.
//
// Thread-safety: rules are added at start-up, before the server serves;
// afterwards everything is const and may be called from any thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/caller.h"
#include "platform/store/document.h"
#include "platform/store/query.h"
#include "platform/store/store.h"

namespace quillmere::live {

struct CollectionReadRule {
  // The caller may read this document. `store` lets a rule look at the parent
  // document (a subcollection readable by the idea's team).
  std::function<bool(const api::Caller&, const store::Document&, store::Store&)> document;
  // Every document the (valid) query can return is readable by the caller.
  std::function<bool(const api::Caller&, const store::Query&, store::Store&)> query;
  // Optional: removes the fields this caller may not see from a readable
  // document (push tokens, moderation details, ...).
  std::function<void(const api::Caller&, store::Document&)> redact;
};

class ReadRules {
 public:
  void add(std::string collection_id, CollectionReadRule rule);
  // Nobody may read documents of the collection `collection_id`, nor anything
  // below them, whatever rule names the collection they are in (the server's
  // own records: accounts, sessions, limits).
  void hide(std::string collection_id);

  bool canRead(const api::Caller& caller, const store::Document& document,
               store::Store& store) const;
  // Whether any caller could read a document in `collection`. Where none
  // could, a read is refused before looking, so that whether a document is
  // there (an account's e-mail link, say) is never told.
  bool mayHoldReadable(const store::CollectionPath& collection) const;
  bool canQuery(const api::Caller& caller, const store::Query& query, store::Store& store) const;
  // Whether documents of this collection look different to different callers.
  bool redacts(std::string_view collection_id) const;
  // The document as this caller may see it: `document` itself, or `scratch`
  // filled with a copy without the hidden fields.
  const store::Document& visible(const api::Caller& caller, const store::Document& document,
                                 std::optional<store::Document>& scratch) const;

  // Declares that the rules consult `fields` of the documents of
  // `collection_id` (an idea's team and visibility, a profile's ban): a
  // change to one of them may take away what a caller could read, so live
  // listeners are checked again after such a commit.
  void addAccessFields(std::string collection_id, std::vector<std::string> fields);
  // Whether the change creates, deletes or alters access fields of a document.
  bool changesAccess(const store::DocumentChange& change) const;

 private:
  const CollectionReadRule* ruleFor(std::string_view collection_id) const;
  // Whether a collection on the path is hidden.
  bool hidden(std::string_view path) const;
  std::map<std::string, CollectionReadRule, std::less<>> rules_;
  std::set<std::string, std::less<>> hidden_;
  std::map<std::string, std::vector<std::string>, std::less<>> access_fields_;
};

// Helpers for query rules: whether the query pins `field` with "==" to
// `value`, or with "array-contains" to `value`.
bool hasEqualityFilter(const store::Query& query, std::string_view field,
                       const store::Value& value);
bool hasArrayContainsFilter(const store::Query& query, std::string_view field,
                            const store::Value& value);
// The value the query pins `field` to with "==", if any.
const store::Value* equalityValue(const store::Query& query, std::string_view field);
// The values the query allows for `field` with "in", if it has such a filter.
const store::Value::List* inValues(const store::Query& query, std::string_view field);
// Whether the query filters or orders on `field` (or anything under it).
bool mentionsField(const store::Query& query, std::string_view field);

}  // namespace quillmere::live
