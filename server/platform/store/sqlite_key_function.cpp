/*
 * Implements qm_key as a SQLite scalar function. It splits the dotted path once per statement and
 * caches the segments as auxiliary data on the path argument. It then decodes that field from the
 * row's JSON text and returns the field's sort key as a BLOB. Exceptions are turned into SQL
 * errors so that none crosses back into SQLite.
 */
#include "sqlite_key_function.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "sort_key.h"
#include "sqlite_handle.h"
#include "store_error.h"
#include "value_json.h"

namespace quillmere::store::sqlite {
namespace {

using Segments = std::vector<std::string>;

Segments splitPath(std::string_view dotted) {
  Segments segments;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = dotted.find('.', start);
    // Example: "a.b" yields "a" then "b", and a path without dots yields a single segment.
    segments.emplace_back(dotted.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return segments;
    start = dot + 1;
  }
}

std::string_view textArgument(sqlite3_value* value) {
  auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)))
              : std::string_view();
}

void qmKey(sqlite3_context* context, int, sqlite3_value** arguments) {
  if (sqlite3_value_type(arguments[0]) == SQLITE_NULL ||
      sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  try {
    // The path is a constant of the statement: SQLite keeps our split copy
    // between rows (and frees it with the deleter when it cannot).
    Segments local;
    auto* segments = static_cast<const Segments*>(sqlite3_get_auxdata(context, 1));
    // A local copy serves this call because SQLite may run the deleter on the kept copy before
    // set_auxdata returns.
    if (!segments) {
      local = splitPath(textArgument(arguments[1]));
      segments = &local;
      auto kept = std::make_unique<Segments>(local);
      sqlite3_set_auxdata(context, 1, kept.release(),
                          [](void* data) { delete static_cast<Segments*>(data); });
    }
    auto value = decodeJsonField(textArgument(arguments[0]), *segments);
    // A document that lacks the field yields NULL, the same as a NULL argument.
    if (!value) {
      sqlite3_result_null(context);
      return;
    }
    std::string key = sortKey(*value);
    sqlite3_result_blob(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  } catch (const std::exception& error) {
    sqlite3_result_error(context, error.what(), -1);
  }
}

}  // namespace

void registerKeyFunction(sqlite3* db) {
  int rc = sqlite3_create_function_v2(db, "qm_key", 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, qmKey, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throwError(db, rc, "register qm_key");
}

}  // namespace quillmere::store::sqlite
