// Construction of the asset table's minimal perfect hash (see
// platform/assets/asset_hash.h for the scheme the runtime follows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillmere::assetgen {

struct PerfectHash {
  std::vector<std::int32_t> displacements;  // one per bucket, never empty
  std::vector<std::size_t> slots;           // slots[i] is the slot of keys[i]
};

// Places n distinct keys into n slots. Deterministic: the same keys in the
// same order give the same result.
PerfectHash buildPerfectHash(const std::vector<std::string>& keys);

}  // namespace quillmere::assetgen
