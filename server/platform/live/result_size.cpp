/*
 * Estimates a result's memory by adding fixed struct sizes to the lengths of paths and strings,
 * recursing through lists and maps, so equal results always give equal sizes.
 */
#include "result_size.h"

namespace quillmere::live {
namespace {

std::size_t valueBytes(const store::Value& value) {
  // Every value counts its own struct size; numbers and other scalar types add nothing more.
  std::size_t bytes = sizeof(store::Value);
  switch (value.type()) {
    case store::Value::Type::kString:
      bytes += value.string().size();
      break;
    case store::Value::Type::kList:
      for (const auto& item : value.list()) bytes += valueBytes(item);
      break;
    case store::Value::Type::kMap:
      // A map node holds its key besides the value.
      for (const auto& [key, item] : value.map()) bytes += 48 + key.size() + valueBytes(item);
      break;
    default:
      break;
  }
  return bytes;
}

}  // namespace

std::size_t documentBytes(const store::Document& document) {
  return sizeof(store::Document) + document.path.str().size() + valueBytes(document.data);
}

std::size_t resultBytes(const std::vector<store::Document>& documents) {
  std::size_t bytes = 0;
  for (const auto& document : documents) bytes += documentBytes(document);
  return bytes;
}

}  // namespace quillmere::live
