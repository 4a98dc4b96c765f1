// The parameter type shared by the SQL backends: a value bound out of line to
// one placeholder of a statement. Each backend maps the three alternatives to
// its own column types (SQLite TEXT/BLOB/INTEGER, PostgreSQL text/bytea/bigint).
//
// Thread-safety: plain values.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quillmere::store::sql {

// Raw bytes (sort keys), bound as a BLOB or bytea rather than as text.
struct Bytes {
  std::string bytes;
};
using Param = std::variant<std::string, Bytes, std::int64_t>;  // text, bytes or 64-bit integer

}  // namespace quillmere::store::sql
