/*
 * Turns source files into the table model. It reads every file, gives each entry a content type
 * and an etag hashed from its body, and stores identical bodies once. It then compresses those
 * bodies, places them back to back in the blob with running offsets, and builds the perfect hash
 * over the keys in entry order.
 */
#include "table_model.h"

#include <cstdio>
#include <unordered_map>

#include "asset_hash.h"
#include "brotli_encode.h"
#include "content_type.h"
#include "file_io.h"

namespace quillmere::assetgen {
namespace {

constexpr std::uint64_t kEtagSeed = 0x45544147;  // "ETAG"

std::string etagOf(std::string_view body) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(assets::hashKey(body, kEtagSeed)));
  return "\"" + std::string(hex) + "\"";
}

bool isTextType(std::string_view content_type) {
  // Text bodies are recognised by their UTF-8 charset, and those are the ones brotli compresses in
  // text mode.
  return content_type.find("charset=utf-8") != std::string_view::npos;
}

}  // namespace

TableModel buildTableModel(const std::vector<SourceFile>& files) {
  // All contents stay loaded and in place while `first_use` holds views of them.
  std::vector<std::string> contents;
  // Reserving up front means the vector never reallocates, which would move short inline strings
  // and leave the views in `first_use` and `distinct` dangling.
  contents.reserve(files.size());
  for (const auto& file : files) contents.push_back(readFile(file.path));

  TableModel model;
  std::unordered_map<std::string_view, std::size_t> first_use;
  std::vector<BodyToCompress> distinct;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string_view body = contents[i];
    const auto content_type = assets::contentTypeFor(files[i].key, body);
    // The key is the body's bytes, so identical files share one index: the position of the first
    // file with those bytes.
    const auto [it, is_new] = first_use.emplace(body, distinct.size());
    if (is_new) distinct.push_back({body, isTextType(content_type)});
    model.entries.push_back({files[i].key, content_type, etagOf(body), it->second, body.size()});
    model.raw_total += body.size();
  }

  std::uint64_t offset = 0;
  // `compressAll` keeps input order, so index k in `distinct` becomes `bodies[k]`.
  for (auto& compressed : compressAll(distinct)) {
    const auto size = compressed.size();
    model.bodies.push_back({offset, std::move(compressed)});
    // Compressed bodies of 100 and 40 bytes get offsets 0 and 100.
    offset += size;
  }

  std::vector<std::string> keys;
  keys.reserve(model.entries.size());
  for (const auto& entry : model.entries) keys.push_back(entry.key);
  model.hash = buildPerfectHash(keys);
  return model;
}

}  // namespace quillmere::assetgen
