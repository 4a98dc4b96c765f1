/*
 * Wraps libpq so that each statement either yields a Result or throws StoreError or Conflict. exec
 * binds parameters in binary form through BoundParams, and throwFailure maps the result's SQLSTATE
 * to an error code. execAll sends a batch in pipeline mode and prepares each `prepared` statement
 * once per connection. A statement's name goes into prepared_ only after the server has accepted
 * its preparation. execAll reads every answer before it throws the batch's first failure.
 * exec(Statement) sends prepared statements through execAll so they use that cache, and integer
 * parses the text-form results strictly.
 */
#include "postgres_connection.h"

#include <charconv>
#include <optional>

#include "store_error.h"

namespace quillmere::store::postgres {
namespace {

// Built-in type OIDs (fixed by PostgreSQL's catalog).
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;

// libpq messages end in a newline; a null message gives an empty string.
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
  // Only a result carries an SQLSTATE. With a null result, state stays null and the connection's
  // own message is used instead.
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
  // These codes are checked before codeFor, so they become Conflict and never reach the StoreError
  // mapping.
  if (sqlstate == "40001" || sqlstate == "40P01" || sqlstate == "23505") throw Conflict{message};
  throw StoreError(codeFor(sqlstate), message);
}

}  // namespace

std::string_view Result::text(int row, int column) const {
  return {PQgetvalue(result_.get(), row, column),
          static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

// The whole field must parse as a signed decimal. "12x" throws, and so does a NULL column, which
// libpq returns as an empty string. Neither yields a partial value or zero.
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
  // PQconnectdb returns null only when it cannot allocate. The handle is wrapped first, so a
  // connection that fails the status check is still finished by Finisher as the throw unwinds.
  Connection connection(PQconnectdb(conninfo.c_str()));
  if (!connection.get()) throw StoreError(ErrorCode::kResourceExhausted, "database: out of memory");
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw StoreError(ErrorCode::kUnavailable,
                     "database: cannot connect: " + trimmed(PQerrorMessage(connection.get())));
  }
  // Replaces libpq's default notice processor, which prints server notices to stderr.
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  return connection;
}

bool Connection::reusable() const {
  // A connection inside a transaction, in a failed transaction or busy with a command is not idle,
  // so it is kept out of the pool.
  return PQstatus(get()) == CONNECTION_OK && PQtransactionStatus(get()) == PQTRANS_IDLE;
}

namespace {

// A statement's parameters in the form libpq takes them.
struct BoundParams {
  explicit BoundParams(const std::vector<Param>& params) {
    // The reserve matters. Each 8-byte string uses the small-string buffer, so if the vector
    // reallocated, the pointers already pushed into `values` would point at moved-from storage.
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
        // The int8 binary form: 258 is sent as the bytes 00 00 00 00 00 00 01 02.
        auto bits = static_cast<std::uint64_t>(std::get<std::int64_t>(param));
        std::string& big_endian = storage.emplace_back(8, '\0');
        for (int i = 0; i < 8; ++i) big_endian[i] = static_cast<char>(bits >> (56 - 8 * i));
        types.push_back(kInt8Oid);
        values.push_back(big_endian.data());
        lengths.push_back(8);
      }
    }
    // Every parameter is sent in binary format (1). The trailing 0 passed to libpq asks for
    // text-format results.
    formats.assign(params.size(), 1);
  }
  int count() const { return static_cast<int>(types.size()); }

  std::vector<Oid> types;
  std::vector<std::string> storage;  // big-endian integers
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
};

bool succeeded(const PGresult* result) {
  ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

[[noreturn]] void throwLost(PGconn* connection) {
  throw StoreError(ErrorCode::kUnavailable, "database: " + trimmed(PQerrorMessage(connection)));
}

}  // namespace

Result Connection::exec(const std::string& sql, const std::vector<Param>& params) {
  PGresult* raw = nullptr;
  // PQexec accepts several semicolon-separated statements, while PQexecParams takes only one.
  if (params.empty()) {
    raw = PQexec(get(), sql.c_str());
  } else {
    BoundParams bound(params);
    raw = PQexecParams(get(), sql.c_str(), bound.count(), bound.types.data(), bound.values.data(),
                       bound.lengths.data(), bound.formats.data(), 0);
  }
  // The result is wrapped before the check so that it is still cleared when throwFailure throws.
  Result result(raw);
  if (!succeeded(raw)) throwFailure(get(), raw);
  return result;
}

std::vector<Result> Connection::execAll(const std::vector<Statement>& statements) {
  if (statements.empty()) return {};
  PGconn* connection = get();
  if (PQenterPipelineMode(connection) != 1) throwLost(connection);
  // What each answer belongs to: a statement (its index), or the preparation
  // of a statement (the key and name it is remembered by once it succeeds).
  struct Answer {
    std::size_t statement = 0;
    const std::string* prepared_key = nullptr;
    std::string prepared_name;
  };
  std::vector<Answer> answers;
  // Statements prepared earlier in this same batch reuse the name already sent instead of being
  // prepared twice, because prepared_ is only filled once their answers arrive.
  std::unordered_map<std::string, std::string> preparing;  // sent in this round
  std::vector<std::string> keys;
  // `keys` never grows past its reserve, so the `&key` stored in each Answer stays valid until the
  // answers are read.
  keys.reserve(statements.size());
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    BoundParams bound(statement.params);
    int sent = 0;
    if (statement.prepared) {
      // The cache key is the SQL followed by its parameter OIDs, as in "...WHERE parent =
      // $1/25/25". The same SQL bound with other types is therefore prepared separately.
      std::string& key = keys.emplace_back(statement.sql);
      for (Oid type : bound.types) key += "/" + std::to_string(type);
      std::string name;
      if (auto known = prepared_.find(key); known != prepared_.end()) {
        name = known->second;
      } else if (auto sending = preparing.find(key); sending != preparing.end()) {
        name = sending->second;
      } else {
        name = "qm_s" + std::to_string(++prepared_names_);
        if (PQsendPrepare(connection, name.c_str(), statement.sql.c_str(), bound.count(),
                          bound.types.data()) != 1) {
          throwLost(connection);
        }
        preparing.emplace(key, name);
        // The preparation's answer comes before the statement's own answer. It gets its own Answer
        // entry, and that entry adds nothing to the results.
        answers.push_back({i, &key, name});
      }
      sent = PQsendQueryPrepared(connection, name.c_str(), bound.count(), bound.values.data(),
                                 bound.lengths.data(), bound.formats.data(), 0);
    } else {
      sent = PQsendQueryParams(connection, statement.sql.c_str(), bound.count(), bound.types.data(),
                               bound.values.data(), bound.lengths.data(), bound.formats.data(), 0);
    }
    if (sent != 1) throwLost(connection);  // a broken connection is never reused
    answers.push_back({i, nullptr, {}});
  }
  if (PQpipelineSync(connection) != 1) throwLost(connection);
  // Each answer is one result and then a null; the sync's answer ends the
  // pipeline. A failure is kept until every answer is read, so the
  // connection leaves pipeline mode ready for the caller's ROLLBACK.
  std::vector<Result> results;
  results.reserve(statements.size());
  std::optional<Result> failure;
  for (Answer& answer : answers) {
    Result result(PQgetResult(connection));
    if (!result.get()) throwLost(connection);
    while (PGresult* extra = PQgetResult(connection)) PQclear(extra);
    const bool ok = succeeded(result.get());
    if (answer.prepared_key) {
      // A failed preparation leaves the key unknown, so a later call prepares the statement again
      // under a new name.
      if (ok) prepared_.emplace(*answer.prepared_key, std::move(answer.prepared_name));
    }
    // Only the first failure is kept. The statements after it are answered as aborted by the
    // pipeline, so their errors say nothing new.
    if (!failure && !ok) {
      failure.emplace(std::move(result));
      if (!answer.prepared_key) results.emplace_back(nullptr);
    } else if (!answer.prepared_key) {
      results.push_back(std::move(result));
    }
  }
  {
    Result sync(PQgetResult(connection));
    // Anything other than the sync's answer here means the answers are out of step with what was
    // sent.
    if (!sync.get() || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) throwLost(connection);
  }
  // This runs before the failure is thrown, so the connection is back in normal mode when the
  // caller handles the error.
  if (PQexitPipelineMode(connection) != 1) throwLost(connection);
  if (failure) throwFailure(connection, failure->get());
  return results;
}

Result Connection::exec(const Statement& statement) {
  // Prepared statements need execAll's per-connection name cache. Their single result is the front
  // of its vector.
  if (!statement.prepared) return exec(statement.sql, statement.params);
  return std::move(execAll({statement}).front());
}

// PQclear does nothing on null, so a failed PQexec needs no check.
void Connection::execQuietly(const char* sql) noexcept { PQclear(PQexec(get(), sql)); }

}  // namespace quillmere::store::postgres
