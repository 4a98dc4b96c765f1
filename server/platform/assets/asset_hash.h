// The hash and the slot rule of the asset table's perfect hash. The generator
// and the runtime both include this file, so the table it builds and the
// lookups made against it cannot drift apart.
//
// Scheme (hash-and-displace): a key falls into bucket
// reduce(hashKey(key, 0), bucket_count). That bucket's displacement d says
// where the key lives: d < 0 names the slot directly (slot -d - 1, used for
// buckets holding one key), d >= 0 means slot
// reduce(hashKey(key, d + 1), slot_count).
// Empty buckets hold 0; lookups of unknown keys then land on some slot whose
// key differs, which the caller's key compare rejects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmere::assets {

constexpr std::uint64_t kHashMultiplier = 0x9e3779b97f4a7c15ULL;

// murmur3's 64-bit finalizer: every input bit reaches every output bit, so
// the high bits that reduce() keeps are well mixed.
constexpr std::uint64_t avalanche(std::uint64_t h) noexcept {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// Little-endian word of the `count` (at most 8) bytes at `at`. Written with
// shifts to stay constexpr; compilers turn it into a plain load.
constexpr std::uint64_t wordAt(std::string_view bytes, std::size_t at, std::size_t count) noexcept {
  std::uint64_t word = 0;
  for (std::size_t k = 0; k < count; ++k) {
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
  }
  return word;
}

// Seeded 64-bit hash taking eight bytes per step. Each step is a bijection
// of the state, so keys of equal length never collide for the same seed.
constexpr std::uint64_t hashKey(std::string_view key, std::uint64_t seed) noexcept {
  std::uint64_t h = ((seed + 1) * kHashMultiplier) ^ key.size();
  std::size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    h = (h ^ wordAt(key, at, 8)) * kHashMultiplier;
    h ^= h >> 29;
  }
  h = (h ^ wordAt(key, at, key.size() - at)) * kHashMultiplier;
  return avalanche(h);
}

// Maps a hash onto [0, n) with a multiply instead of a much slower division
// (Lemire's "fastrange"); it keeps the hash's high bits.
constexpr std::size_t reduce(std::uint64_t hash, std::size_t n) noexcept {
  __extension__ using Wide = unsigned __int128;
  return static_cast<std::size_t>((static_cast<Wide>(hash) * n) >> 64);
}

constexpr std::size_t bucketOf(std::string_view key, std::size_t bucket_count) noexcept {
  return reduce(hashKey(key, 0), bucket_count);
}

constexpr std::size_t slotFor(std::string_view key, std::int32_t displacement,
                              std::size_t slot_count) noexcept {
  if (displacement < 0) {
    return static_cast<std::size_t>(-static_cast<std::int64_t>(displacement) - 1);
  }
  return reduce(hashKey(key, static_cast<std::uint64_t>(displacement) + 1), slot_count);
}

// Slot of `key` in a table, or slot_count when the table is empty. The result
// is only a candidate: the record there must still be compared with the key.
constexpr std::size_t lookupSlot(std::string_view key, const std::int32_t* displacements,
                                 std::size_t bucket_count, std::size_t slot_count) noexcept {
  if (slot_count == 0 || bucket_count == 0) return slot_count;
  return slotFor(key, displacements[bucketOf(key, bucket_count)], slot_count);
}

}  // namespace quillmere::assets
