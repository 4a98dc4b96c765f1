// buildKeywords: the search prefixes of texts (lower-cased words of more than
// two letters or digits, stop words left out, every prefix from three
// characters), each once, in the order first met.
#pragma once

#include <string>
#include <vector>

#include "platform/store/value.h"

namespace quillmere::core::ideas {

// Each argument may be a text or a list (whose texts count); anything else is ignored.
std::vector<std::string> buildKeywords(const store::Value::List& sources);

}  // namespace quillmere::core::ideas
