/*
 * Looks up embedded assets in the generated table and decodes their bodies. find hashes a path to
 * one candidate slot and confirms it by comparing keys. resolve layers the serving fallback over
 * find, and at reads a slot by index. decompress inflates an Asset's brotli stream into a string
 * of its recorded size. Assets hold views into the table's static storage rather than copies.
 */
#include "asset_table.h"

#include <brotli/decode.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "asset_hash.h"

namespace quillmere::assets {
namespace {

Asset toAsset(const AssetRecord& record, const unsigned char* blob) {
  const auto* body = reinterpret_cast<const char*>(blob) + record.offset;
  return Asset{
      .path = std::string_view(record.path, record.path_size),
      .content_type = record.content_type,
      .etag = record.etag,
      .compressed = std::string_view(body, record.compressed_size),
      .size = static_cast<std::size_t>(record.size),
  };
}

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<Asset> AssetTable::find(std::string_view path) const {
  // lookupSlot returns record_count for an empty table, which the next check turns into no result.
  const auto slot = lookupSlot(path, data_.displacements, data_.bucket_count, data_.record_count);
  if (slot >= data_.record_count) return std::nullopt;
  const auto& record = data_.records[slot];
  // The perfect hash sends unknown paths to some slot too, so only an equal key counts as found.
  if (std::string_view(record.path, record.path_size) != path) return std::nullopt;
  return toAsset(record, data_.blob);
}

std::optional<Asset> AssetTable::resolve(std::string_view path) const {
  if (auto exact = find(path)) return exact;
  constexpr std::string_view kIndex = "/index.html";
  // One buffer for every candidate: at most one allocation per request.
  std::string candidate;
  candidate.reserve(path.size() + kIndex.size());
  if (path.ends_with('/')) {
    // "/docs/" names a folder: its only candidate is the folder's index
    // page, never "/docs/.html".
    auto folder = path;
    while (folder.ends_with('/')) folder.remove_suffix(1);
    // All trailing slashes are stripped, so "/docs//" tries "/docs/index.html"; a path of only
    // slashes goes straight to the root fallback.
    if (!folder.empty()) {
      candidate.append(folder).append(kIndex);
      if (auto index = find(candidate)) return index;
    }
  } else if (!path.empty()) {
    candidate.append(path).append(".html");
    if (auto page = find(candidate)) return page;
    // Cuts ".html" off again to reuse the buffer: "/docs" tries "/docs.html", then
    // "/docs/index.html", then "/index.html".
    candidate.resize(path.size());
    candidate.append(kIndex);
    if (auto index = find(candidate)) return index;
  }
  return find(kIndex);
}

Asset AssetTable::at(std::size_t slot) const {
  if (slot >= data_.record_count) throw std::out_of_range("asset slot out of range");
  return toAsset(data_.records[slot], data_.blob);
}

std::string decompress(const Asset& asset) {
  // Owned by unique_ptr so the decoder is destroyed on the throws below as well.
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) throw std::bad_alloc();

  std::string out(asset.size, '\0');
  // The output buffer is exactly the recorded size, so a stream that wants to
  // write more reports NEEDS_MORE_OUTPUT instead of overrunning it.
  auto available_in = asset.compressed.size();
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(asset.compressed.data());
  auto available_out = out.size();
  auto* next_out = reinterpret_cast<std::uint8_t*>(out.data());
  // The whole stream goes in one call. Success also needs all input consumed and the buffer
  // exactly filled, so a stream that decodes short or long, or has bytes left over, throws.
  const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                    &available_out, &next_out, nullptr);
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0 || available_out != 0) {
    throw std::runtime_error("corrupt embedded asset " + std::string(asset.path) +
                             ": brotli stream does not decode to " + std::to_string(asset.size) +
                             " bytes");
  }
  return out;
}

}  // namespace quillmere::assets
