// Listen frames and percentiles shared by the scenarios.
#include <cmath>

#include "scenarios.h"

namespace quillmere::bench {

// The query is spliced in as raw JSON, unquoted, so callers pass a whole JSON object such as
// kPublicIdeasQuery; the id is written as a bare number.
std::string listenQueryFrame(int id, const std::string& query) {
  return R"({"t":"listen","id":)" + std::to_string(id) + R"(,"query":)" + query + "}";
}

std::string listenDocFrame(int id, const std::string& path) {
  return R"({"t":"listen","id":)" + std::to_string(id) + R"(,"doc":")" + path + "\"}";
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // Nearest rank: 200 values at p 99 give rank ceil(198) = 198, so sorted[197]; p 0 gives rank 0,
  // which maps to the first value.
  auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[rank == 0 ? 0 : rank - 1];
}

}  // namespace quillmere::bench
