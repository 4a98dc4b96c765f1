/*
 * Writes a document as a JSON object of its path, its id and its data, either appending to a
 * caller's buffer or into a fresh string; the timestamps are left out.
 */
#include "document_json.h"

#include "value_json.h"

namespace quillmere::store {

void appendDocumentJson(std::string& out, const Document& document) {
  out.append("{\"path\":");
  appendJsonString(out, document.path.str());
  out.append(",\"id\":");
  appendJsonString(out, document.id());
  out.append(",\"data\":");
  appendJson(out, document.data);
  out.push_back('}');
}

std::string encodeDocumentJson(const Document& document) {
  std::string out;
  appendDocumentJson(out, document);
  return out;
}

}  // namespace quillmere::store
