/*
 * Prints the failed property to stderr, then aborts so the run records a finding.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

namespace quillmere::fuzz {

void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace quillmere::fuzz
