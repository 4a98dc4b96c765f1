/*
 * Checks a client query's index against an IndexPolicy, and marks per thread whether queries come
 * from a client.
 */
#include "index_policy.h"

#include <algorithm>

namespace quillmere::store {
namespace {

thread_local bool client_query = false;

}  // namespace

bool IndexPolicy::allows(const std::vector<std::string>& indexed, std::size_t existing) const {
  return existing < max_indexes && indexed.size() <= max_fields &&
         std::ranges::all_of(indexed,
                             [&](const std::string& field) { return fields.contains(field); });
}

// Saving the outer flag lets scopes nest: when an inner scope ends, it restores true, not false.
ClientQueryScope::ClientQueryScope() : outer_(client_query) { client_query = true; }

ClientQueryScope::~ClientQueryScope() { client_query = outer_; }

bool inClientQuery() { return client_query; }

}  // namespace quillmere::store
