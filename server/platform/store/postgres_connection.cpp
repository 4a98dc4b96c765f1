#include "postgres_connection.h"

#include <charconv>

#include "store_error.h"

namespace quillmere::store::postgres {
namespace {

// Built-in type OIDs (fixed by PostgreSQL's catalog).
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;

std::string trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

ErrorCode codeFor(std::string_view sqlstate) {
  if (sqlstate.starts_with("08") || sqlstate == "57P01" || sqlstate == "57P02" ||
      sqlstate == "57P03") {
    return ErrorCode::kUnavailable;  // connection exceptions, server shutdown or start-up
  }
  if (sqlstate == "53100" || sqlstate == "53200") return ErrorCode::kResourceExhausted;
  return ErrorCode::kInternal;
}

[[noreturn]] void throwFailure(PGconn* connection, const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string message =
      "database: " + trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
  if (!state) {
    // No SQLSTATE: libpq itself failed, nearly always a lost connection.
    throw StoreError(
        PQstatus(connection) == CONNECTION_BAD ? ErrorCode::kUnavailable : ErrorCode::kInternal,
        message);
  }
  std::string_view sqlstate(state);
  if (sqlstate == "40001" || sqlstate == "40P01" || sqlstate == "23505") throw Conflict{message};
  throw StoreError(codeFor(sqlstate), message);
}

}  // namespace

std::string_view Result::text(int row, int column) const {
  return {PQgetvalue(result_.get(), row, column),
          static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

std::int64_t Result::integer(int row, int column) const {
  std::string_view digits = text(row, column);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    throw StoreError(ErrorCode::kInternal, "database: not an integer: " + std::string(digits));
  }
  return value;
}

Connection Connection::open(const std::string& conninfo) {
  Connection connection(PQconnectdb(conninfo.c_str()));
  if (!connection.get()) throw StoreError(ErrorCode::kResourceExhausted, "database: out of memory");
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw StoreError(ErrorCode::kUnavailable,
                     "database: cannot connect: " + trimmed(PQerrorMessage(connection.get())));
  }
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  return connection;
}

bool Connection::reusable() const {
  return PQstatus(get()) == CONNECTION_OK && PQtransactionStatus(get()) == PQTRANS_IDLE;
}

Result Connection::exec(const std::string& sql, const std::vector<Param>& params) {
  PGresult* raw = nullptr;
  if (params.empty()) {
    raw = PQexec(get(), sql.c_str());
  } else {
    std::vector<Oid> types;
    std::vector<std::string> storage;  // big-endian integers
    std::vector<const char*> values;
    std::vector<int> lengths;
    storage.reserve(params.size());
    for (const Param& param : params) {
      if (const auto* text = std::get_if<std::string>(&param)) {
        types.push_back(kTextOid);
        values.push_back(text->data());
        lengths.push_back(static_cast<int>(text->size()));
      } else if (const auto* bytes = std::get_if<Bytes>(&param)) {
        types.push_back(kByteaOid);
        values.push_back(bytes->bytes.data());
        lengths.push_back(static_cast<int>(bytes->bytes.size()));
      } else {
        auto bits = static_cast<std::uint64_t>(std::get<std::int64_t>(param));
        std::string& big_endian = storage.emplace_back(8, '\0');
        for (int i = 0; i < 8; ++i) big_endian[i] = static_cast<char>(bits >> (56 - 8 * i));
        types.push_back(kInt8Oid);
        values.push_back(big_endian.data());
        lengths.push_back(8);
      }
    }
    std::vector<int> formats(params.size(), 1);
    raw = PQexecParams(get(), sql.c_str(), static_cast<int>(params.size()), types.data(),
                       values.data(), lengths.data(), formats.data(), 0);
  }
  Result result(raw);
  ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throwFailure(get(), raw);
  return result;
}

void Connection::execQuietly(const char* sql) noexcept { PQclear(PQexec(get(), sql)); }

}  // namespace quillmere::store::postgres
