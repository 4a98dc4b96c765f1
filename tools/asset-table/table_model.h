// Everything the generator writes, computed from the source files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "perfect_hash.h"
#include "source_files.h"

namespace quillmere::assetgen {

struct TableEntry {
  std::string key;
  std::string_view content_type;  // static storage
  std::string etag;               // quoted hex of the body's 64-bit hash
  std::size_t body;               // index into TableModel::bodies
  std::uint64_t size;             // uncompressed
};

struct StoredBody {
  std::uint64_t offset;  // within the blob
  std::string compressed;
};

struct TableModel {
  std::vector<TableEntry> entries;  // sorted by key
  std::vector<StoredBody> bodies;   // distinct bodies, in order of first use
  PerfectHash hash;                 // over the entries' keys, in entry order
  std::uint64_t raw_total = 0;      // uncompressed bytes over all entries
};

// Reads the files, types them, stores each distinct body once (compressed)
// and places the keys in the perfect hash.
TableModel buildTableModel(const std::vector<SourceFile>& files);

}  // namespace quillmere::assetgen
