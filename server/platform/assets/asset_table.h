// AssetTable: read-only view of an asset table generated at build time by
// tools/asset-table. Every body is stored brotli-compressed; identical bodies
// are stored once. Lookups go through a perfect hash computed by the generator.
//
// Thread-safety: an AssetTable never changes after construction; every method
// may be called concurrently from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::assets {

// One row of a generated table. All pointers refer to static storage.
struct AssetRecord {
  const char* path;  // absolute key, begins with "/"
  std::uint32_t path_size;
  const char* content_type;  // e.g. "text/html; charset=utf-8"
  const char* etag;          // quoted strong validator of the uncompressed body
  std::uint64_t offset;      // of the compressed body within the blob
  std::uint64_t compressed_size;
  std::uint64_t size;  // uncompressed
};

// What the generator emits: records in slot order plus the displacement
// table of the perfect hash, and the blob holding the compressed bodies.
struct AssetTableData {
  const AssetRecord* records;
  std::size_t record_count;
  const std::int32_t* displacements;
  std::size_t bucket_count;
  const unsigned char* blob;
  std::size_t blob_size;
};

struct Asset {
  std::string_view path;
  std::string_view content_type;
  std::string_view etag;
  std::string_view compressed;  // brotli stream
  std::size_t size;             // uncompressed
};

class AssetTable {
 public:
  explicit AssetTable(const AssetTableData& data) : data_(data) {}

  // Exact key lookup.
  std::optional<Asset> find(std::string_view path) const;

  // Lookup with the serving fallback: the path, then path + ".html", then
  // path + "/index.html", then "/index.html". Empty only when the table has
  // no entry document either.
  std::optional<Asset> resolve(std::string_view path) const;

  std::size_t size() const { return data_.record_count; }
  Asset at(std::size_t slot) const;

 private:
  const AssetTableData& data_;
};

// Decompresses an asset's body. Throws std::runtime_error on a corrupt stream
// (which would mean a broken build, never bad input).
std::string decompress(const Asset& asset);

}  // namespace quillmere::assets
