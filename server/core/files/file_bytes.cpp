/*
 * Keeps file content under its SHA-256 hex name, in one of two backends behind the same put, get
 * and remove. isContentHash guards every disk path and contentHash computes the names. The disk
 * backend fans files out into two-character folders and writes each one under a temporary name
 * before renaming it. The Postgres backend opens one connection lazily under a mutex, creates its
 * table on first open, and drops the connection after any failed call. Reads decode the bytea text
 * form back into bytes.
 */
#include "core/files/file_bytes.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/store/postgres_connection.h"

namespace quillmere::core::files {

namespace fs = std::filesystem;

// Exactly 64 characters of 0-9 or a-f. Upper case is refused, and since only hex passes, a name
// can never hold a separator or "..".
bool isContentHash(std::string_view text) {
  return text.size() == 64 && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Each of the 32 digest bytes becomes two hex characters, high nibble first, giving 64 characters.
std::string contentHash(std::string_view content) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(content.data()),
                     content.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(sizeof digest * 2);
  for (unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0f];
  }
  return hex;
}

// Permissions are replaced with owner read, write and execute, also on a folder that already
// existed.
DiskFileBytes::DiskFileBytes(fs::path folder) : folder_(std::move(folder)) {
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
}

// Two-character fan-out folders keep any one folder small.
fs::path DiskFileBytes::pathOf(const std::string& hash) const {
  // For example, a hash beginning "ab" maps to folder_/ab/<hash>.
  if (!isContentHash(hash)) throw std::invalid_argument("not a content hash");
  return folder_ / hash.substr(0, 2) / hash;
}

void DiskFileBytes::put(const std::string& hash, std::string_view content) {
  auto path = pathOf(hash);
  // An existing file of that name is kept. The name is the content's hash, so it is taken as
  // holding the same bytes.
  if (fs::exists(path)) return;
  fs::create_directories(path.parent_path());
  // Written under a temporary name and renamed, so a reader never sees half a file.
  thread_local std::mt19937_64 random{std::random_device{}()};
  auto temporary = path;
  // A random suffix per write keeps two threads that store the same hash from sharing one
  // temporary file. If another writer renames first, this rename replaces that file with the same
  // bytes.
  temporary += ".part" + std::to_string(random());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    // On a failed write the temporary file is removed and the rename is never reached.
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw std::runtime_error("could not write a stored file");
    }
  }
  fs::rename(temporary, path);
}

std::optional<std::string> DiskFileBytes::get(const std::string& hash) {
  // pathOf throws invalid_argument for a bad hash. A file that cannot be opened gives nullopt, and
  // the whole file is read into memory.
  std::ifstream in(pathOf(hash), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void DiskFileBytes::remove(const std::string& hash) {
  std::error_code ignored;
  // Errors, including a file already gone, are ignored.
  fs::remove(pathOf(hash), ignored);
}

struct PostgresFileBytes::Connection {
  // Defined here so the header needs no database types.
  store::postgres::Connection connection;
};

PostgresFileBytes::PostgresFileBytes(std::string conninfo) : conninfo_(std::move(conninfo)) {}
PostgresFileBytes::~PostgresFileBytes() = default;

// One connection, used by one call at a time; a failed call drops it so the
// next one reconnects.
template <typename Work>
auto PostgresFileBytes::withConnection(Work&& work) {
  // The mutex serializes every call on this object.
  std::lock_guard lock(mutex_);
  if (!connection_) {
    auto opened = store::postgres::Connection::open(conninfo_);
    try {
      // Runs each time a connection is opened, including a reopen after a failure. IF NOT EXISTS
      // makes repeats harmless.
      opened.exec(
          "CREATE TABLE IF NOT EXISTS quillmere_files (hash text PRIMARY KEY, content bytea NOT "
          "NULL)");
    } catch (const store::postgres::Conflict&) {
      // Another server created it at the same moment.
    }
    connection_ = std::make_unique<Connection>(Connection{std::move(opened)});
  }
  try {
    return work(connection_->connection);
  } catch (...) {
    // Any exception drops the connection before being rethrown, so the next call opens a fresh
    // one.
    connection_.reset();
    throw;
  }
}

void PostgresFileBytes::put(const std::string& hash, std::string_view content) {
  withConnection([&](store::postgres::Connection& db) {
    try {
      // ON CONFLICT DO NOTHING keeps the row that was stored first.
      db.exec("INSERT INTO quillmere_files (hash, content) VALUES ($1, $2) ON CONFLICT DO NOTHING",
              {hash, store::postgres::Bytes{std::string(content)}});
    } catch (const store::postgres::Conflict&) {
      // Another server stored the same content at the same moment.
    }
  });
}

namespace {

// Letters are folded to lower case by OR-ing in 0x20. Other characters are not checked.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// bytea in text form: "\x" and two hex digits per byte.
std::string decodeBytea(std::string_view text) {
  // For example, "\x4142" yields "AB". An odd trailing digit is ignored because the loop needs two
  // digits left.
  if (!text.starts_with("\\x")) throw std::runtime_error("unexpected bytea form");
  std::string bytes;
  bytes.reserve((text.size() - 2) / 2);
  for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
    bytes += static_cast<char>(hexValue(text[i]) << 4 | hexValue(text[i + 1]));
  }
  return bytes;
}

}  // namespace

std::optional<std::string> PostgresFileBytes::get(const std::string& hash) {
  return withConnection([&](store::postgres::Connection& db) -> std::optional<std::string> {
    auto result = db.exec("SELECT content FROM quillmere_files WHERE hash = $1", {hash});
    // No row for the hash gives nullopt; otherwise the single content column is decoded.
    if (result.rows() == 0) return std::nullopt;
    return decodeBytea(result.text(0, 0));
  });
}

void PostgresFileBytes::remove(const std::string& hash) {
  withConnection([&](store::postgres::Connection& db) {
    // A hash with no row deletes nothing and raises no error.
    db.exec("DELETE FROM quillmere_files WHERE hash = $1", {hash});
  });
}

}  // namespace quillmere::core::files
