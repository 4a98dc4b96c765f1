/*
 * Turns a commit's document changes into a line-based text and back, and runs the SQL that appends
 * commits to the shared log, reads them back by position, records each reader's progress and trims
 * the rows every reader has passed. Appending and reading meet in two places: the position the
 * append returns, and the trim mark. A reader compares the trim mark with its own position to
 * learn that rows it never read were deleted. Decoding failures throw StoreError, which
 * readCommits turns into a damaged commit instead of failing the whole batch.
 */
#include "change_log.h"

#include <charconv>
#include <map>

#include "postgres_rows.h"
#include "sql_rows.h"
#include "store_error.h"
#include "value_json.h"

namespace quillmere::store::postgres {

// The trim table starts with one row at 0, so max(through) always has a value: lastPosition and
// readCommits rely on that row existing even before anything is trimmed.
const char* const kChangeLogTables = R"sql(
CREATE SEQUENCE qm_change_position;
CREATE TABLE qm_change_log (
  position bigint PRIMARY KEY,
  commit_time bigint NOT NULL,
  origin text NOT NULL,
  changes text NOT NULL);
CREATE TABLE qm_change_readers (
  reader text PRIMARY KEY,
  position bigint NOT NULL,
  seen bigint NOT NULL);
CREATE TABLE qm_change_trim (through bigint NOT NULL);
INSERT INTO qm_change_trim VALUES (0);
)sql";

namespace {

// Appends one commit. The advisory lock (any constant shared by every process
// of this program) puts appends in commit order (see the header); it is taken
// in FROM, before the position in the select list, and the CTE runs once (it
// holds volatile calls, so it is not inlined). The channel is kChangeChannel.
constexpr const char* kAppendSql =
    "WITH next AS (SELECT nextval('qm_change_position') AS position, "
    "pg_notify('qm_change_log', '') FROM pg_advisory_xact_lock(7159320184417743)) "
    "INSERT INTO qm_change_log (position, commit_time, origin, changes) "
    "SELECT position, $1, $2, $3 FROM next RETURNING position";

// readCommits catches this StoreError to mark one commit damaged; elsewhere it propagates to the
// caller.
[[noreturn]] void corrupt(const std::string& what) {
  throw StoreError(ErrorCode::kInternal, "change log: " + what);
}

// Encoded changes, one line each (JSON text holds no raw line breaks):
//   the path as a JSON string
//   "-" when absent before, else "<created> <updated>", then the data line
//   the same for after
void appendState(std::string& out, const std::optional<Document>& document) {
  // An absent document still takes two lines, "-" and an empty one, so readState can always
  // consume exactly two lines per state.
  if (!document) {
    out += "-\n\n";
    return;
  }
  out += std::to_string(document->created.micros());
  out += ' ';
  out += std::to_string(document->updated.micros());
  out += '\n';
  out += encodeStorageJson(document->data);
  out += '\n';
}

// Cursor over newline-terminated lines: text whose last line lacks its newline is corrupt rather
// than a final short line, since every encoded line ends with one.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool done() const { return at_ >= text_.size(); }
  std::string_view next() {
    auto end = text_.find('\n', at_);
    if (end == std::string_view::npos) corrupt("a change ends early");
    std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return line;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Accepts only a whole decimal integer: "12x", an empty string or a value beyond int64 all count
// as corrupt.
std::int64_t number(std::string_view digits) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) corrupt("a bad number");
  return value;
}

std::optional<Document> readState(Lines& lines, const DocumentPath& path) {
  // Both lines are read before the "-" check so the cursor stays in step for an absent document
  // too.
  std::string_view times = lines.next();
  std::string_view data = lines.next();
  if (times == "-") return std::nullopt;
  auto space = times.find(' ');
  if (space == std::string_view::npos) corrupt("bad document times");
  // The times line splits at its first space, e.g. "1700 1800" gives created 1700 and updated 1800
  // microseconds; the id and data rebuild a stored row decoded like a table row.
  sql::StoredRow row{std::string(path.id()), std::string(data), number(times.substr(0, space)),
                     number(times.substr(space + 1))};
  return sql::toDocument(path.parent(), row);
}

}  // namespace

// Each change takes five lines, e.g. a created document: path, "-", empty, "<created> <updated>",
// data. An empty vector encodes to an empty string, which decodes back to no changes.
std::string encodeChanges(const std::vector<DocumentChange>& changes) {
  std::string out;
  for (const DocumentChange& change : changes) {
    appendJsonString(out, change.path.str());
    out += '\n';
    appendState(out, change.before);
    appendState(out, change.after);
  }
  return out;
}

std::vector<DocumentChange> decodeChanges(std::string_view text) {
  std::vector<DocumentChange> changes;
  Lines lines(text);
  while (!lines.done()) {
    Value path = decodeJson(lines.next());
    if (path.type() != Value::Type::kString) corrupt("a path that is not text");
    DocumentChange change{DocumentPath::parse(path.string()), std::nullopt, std::nullopt};
    change.before = readState(lines, change.path);
    change.after = readState(lines, change.path);
    changes.push_back(std::move(change));
  }
  return changes;
}

Statement appendStatement(const std::string& origin, Timestamp commit_time,
                          const std::vector<DocumentChange>& changes) {
  return {kAppendSql, {commit_time.micros(), origin, encodeChanges(changes)}, true};
}

// The first column of the first row is the position the append's RETURNING clause gave.
std::int64_t appendedPosition(const Result& result) { return result.integer(0, 0); }

std::int64_t appendCommit(Connection& connection, const std::string& origin, Timestamp commit_time,
                          const std::vector<DocumentChange>& changes) {
  Statement statement = appendStatement(origin, commit_time, changes);
  return appendedPosition(connection.exec(statement));
}

// Takes the trim mark when it is higher, e.g. every row deleted through 40 gives 40, not 0; a
// reader starting at 0 would otherwise see trimmed_through 40 above its position and count those
// commits as missed.
std::int64_t lastPosition(Connection& connection) {
  Result result = connection.exec(
      "SELECT greatest(coalesce((SELECT max(position) FROM qm_change_log), 0), "
      "(SELECT max(through) FROM qm_change_trim))");
  return result.integer(0, 0);
}

ReadBatch readCommits(Connection& connection, std::int64_t position, int limit,
                      const std::string& skip_origin) {
  // One statement, so one snapshot: the trim mark and the rows agree.
  // Prepared: every process runs it after each commit of any of them.
  Result result = connection.exec(
      Statement{"SELECT t.through, l.position, l.commit_time, l.origin, "
                "CASE WHEN l.origin = $3 THEN '' ELSE l.changes END "
                "FROM (SELECT max(through) AS through FROM qm_change_trim) AS t "
                "LEFT JOIN LATERAL (SELECT * FROM qm_change_log WHERE position > $1 "
                "ORDER BY position LIMIT $2) AS l ON true ORDER BY l.position",
                {position, std::int64_t{limit}, skip_origin},
                true});
  // The lateral join yields at least one row, with a null position when nothing follows
  // `position`, so the trim mark is read even from an empty result.
  ReadBatch batch;
  batch.commits.reserve(static_cast<std::size_t>(result.rows()));
  for (int row = 0; row < result.rows(); ++row) {
    batch.trimmed_through = result.integer(row, 0);
    if (result.isNull(row, 1)) continue;
    LoggedCommit commit;
    commit.position = result.integer(row, 1);
    commit.commit_time = Timestamp::fromMicros(result.integer(row, 2));
    commit.origin = std::string(result.text(row, 3));
    // Rows whose origin was skipped arrive as '' and decode to no changes; a row that fails to
    // decode is kept but flagged, so one bad row does not stop the batch.
    try {
      commit.changes = decodeChanges(result.text(row, 4));
    } catch (const StoreError&) {
      commit.damaged = true;
    }
    batch.commits.push_back(std::move(commit));
  }
  return batch;
}

// Three steps: upsert this reader, drop readers whose last heartbeat is older than now minus the
// bound, then delete rows through the slowest remaining reader. With readers at 30 and 50, rows up
// to 30 go and through becomes 30; greatest() keeps through from falling back when a reader at a
// lower position reappears.
void recordReader(Connection& connection, const std::string& reader, std::int64_t position,
                  std::int64_t now_micros, std::int64_t bound_micros) {
  connection.exec(
      "INSERT INTO qm_change_readers (reader, position, seen) VALUES ($1, $2, $3) "
      "ON CONFLICT (reader) DO UPDATE SET position = excluded.position, seen = excluded.seen",
      {reader, position, now_micros});
  connection.exec("DELETE FROM qm_change_readers WHERE seen < $1", {now_micros - bound_micros});
  // Through the slowest reader still heard from (this one at least).
  connection.exec(
      "WITH slowest AS (SELECT min(position) AS position FROM qm_change_readers), "
      "trimmed AS (DELETE FROM qm_change_log WHERE position <= (SELECT position FROM slowest)) "
      "UPDATE qm_change_trim SET through = greatest(through, (SELECT position FROM slowest)) "
      "WHERE (SELECT position FROM slowest) IS NOT NULL");
}

// Once removed, this reader's position no longer limits the next trim by another reader.
void forgetReader(Connection& connection, const std::string& reader) {
  connection.exec("DELETE FROM qm_change_readers WHERE reader = $1", {reader});
}

}  // namespace quillmere::store::postgres
