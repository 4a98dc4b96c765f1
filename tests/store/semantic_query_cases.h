// The semantic query table every Store backend must pass: a fixture of
// documents with mixed types and missing fields, and (query, expected ids in
// order) rows. Backends run it through semantic_query_test.cpp; the in-memory
// evaluator of query.h is held to the same rows.
#pragma once

#include <string>
#include <vector>

#include "platform/store/write_batch.h"

namespace quillmere::store::testing {

struct SemanticCase {
  std::string name;                   // a test name: letters and digits
  std::string query;                  // the wire shape Q
  std::vector<std::string> expected;  // ids, in result order
};

// The fixture as one batch: ideas/i01..i18, ideas/a/messages/{m1,m2},
// ideas/b/messages/{m1,m3}.
WriteBatch semanticFixture();

const std::vector<SemanticCase>& semanticCases();

}  // namespace quillmere::store::testing
