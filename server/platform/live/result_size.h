// resultBytes: about how much memory a listener's result takes, counting
// each value's own size and the text it holds, for the live limits
// (live_limits.h). An estimate, consistent rather than exact.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/store/document.h"

namespace quillmere::live {

std::size_t documentBytes(const store::Document& document);
std::size_t resultBytes(const std::vector<store::Document>& documents);

}  // namespace quillmere::live
