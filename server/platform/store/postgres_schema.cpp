#include "postgres_schema.h"

#include <optional>
#include <string_view>

#include "change_log.h"
#include "store_error.h"

namespace quillmere::store::postgres {
namespace {

// Any constant shared by every process of this program: the advisory lock
// that serializes schema creation.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7159320184417742)";

// The sort key functions (see sort_key.h for the byte layout). Literals like
// '\x0f'::bytea are bytea hex input: the byte 0x0f.
constexpr const char* kFunctions = R"sql(
-- The 64 order-preserving bits of a double: the sign bit set for positives,
-- every bit inverted for negatives; -0.0 as 0.0.
CREATE FUNCTION qm_double_bits(d float8) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$
  SELECT CASE WHEN b < 0 THEN ~b ELSE b | (-9223372036854775808)::bigint END
  FROM (SELECT CASE WHEN d = 0 THEN 0::bigint
                    ELSE ('x' || encode(float8send(d), 'hex'))::bit(64)::bigint END AS b) AS s
$fn$;

-- A number: an integer beyond +-2^53 that no double holds exactly is the
-- double just below it, 0xff, then the int64 with its sign bit flipped;
-- any other number is its double.
CREATE FUNCTION qm_number_key(n numeric) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $fn$
DECLARE
  d float8 := n::float8;
  bits bigint;
BEGIN
  IF scale(n) > 0 OR abs(n) <= 9007199254740992
     OR n < -9223372036854775808 OR n > 9223372036854775807 THEN
    RETURN '\x0f'::bytea || int8send(qm_double_bits(d));
  END IF;
  bits := qm_double_bits(d);
  -- d is the nearest double; keep it when exact, step one double down when it
  -- rounded up (2^63 itself is above every int64).
  IF d >= 9223372036854775808::float8 THEN
    bits := bits - 1;
  ELSIF d::bigint = n THEN
    RETURN '\x0f'::bytea || int8send(bits);
  ELSIF d::bigint > n THEN
    bits := bits - 1;
  END IF;
  RETURN '\x0f'::bytea || int8send(bits) || '\xff'::bytea
         || int8send(n::bigint # (-9223372036854775808)::bigint);
END
$fn$;

-- Text: 0x19, the UTF-8 bytes (PostgreSQL text holds no 0x00), 0x00 0x01.
CREATE FUNCTION qm_text_key(t text) RETURNS bytea
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$
  SELECT '\x19'::bytea || convert_to(t, 'UTF8') || '\x0001'::bytea
$fn$;

CREATE FUNCTION qm_value_key(v jsonb) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $fn$
DECLARE
  inner_keys bytea;
BEGIN
  CASE jsonb_typeof(v)
    WHEN 'null' THEN
      RETURN '\x05'::bytea;
    WHEN 'boolean' THEN
      RETURN CASE WHEN v::boolean THEN '\x0a01'::bytea ELSE '\x0a00'::bytea END;
    WHEN 'number' THEN
      RETURN qm_number_key(v::numeric);
    WHEN 'string' THEN
      RETURN qm_text_key(v #>> '{}');
    WHEN 'array' THEN
      SELECT string_agg(qm_value_key(e), ''::bytea ORDER BY i) INTO inner_keys
        FROM jsonb_array_elements(v) WITH ORDINALITY AS t(e, i);
      RETURN '\x2d'::bytea || coalesce(inner_keys, ''::bytea) || '\x00'::bytea;
    ELSE
      -- A stored "$ts" key is always a timestamp: user keys that begin with
      -- "$" are stored with one more "$".
      IF v ? '$ts' THEN
        RETURN '\x14'::bytea
               || int8send((v -> '$ts' ->> 0)::bigint # (-9223372036854775808)::bigint)
               || int4send((v -> '$ts' ->> 1)::integer);
      END IF;
      SELECT string_agg(qm_text_key(k) || qm_value_key(e), ''::bytea ORDER BY k COLLATE "C")
        INTO inner_keys
        FROM (SELECT CASE WHEN key LIKE '$%' THEN substr(key, 2) ELSE key END, value
                FROM jsonb_each(v)) AS t(k, e);
      RETURN '\x32'::bytea || coalesce(inner_keys, ''::bytea) || '\x00'::bytea;
  END CASE;
END
$fn$;

)sql";

// The key of the value at a dotted path of plain map keys (queryable paths
// never begin with "$", so they are stored unescaped); NULL when a step is
// missing or not a map. search_path is pinned so that index builds and
// ANALYZE, which may run with another search_path, find the helpers. Most
// keys are of a top-level text field, and a filter checked per document
// computes one per row: those are made here, without calling the other
// functions (about half the time of going through qm_value_key).
constexpr const char* kKeyFunction = R"sql(
CREATE OR REPLACE FUNCTION qm_key(data jsonb, field text) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path FROM CURRENT AS $fn$
DECLARE
  node jsonb := data;
  segment text;
BEGIN
  IF strpos(field, '.') = 0 THEN
    node := data -> field;  -- NULL when data is not a map
    IF jsonb_typeof(node) = 'string' THEN
      RETURN '\x19'::bytea || convert_to(node #>> '{}', 'UTF8') || '\x0001'::bytea;
    END IF;
    RETURN qm_value_key(node);
  END IF;
  FOREACH segment IN ARRAY string_to_array(field, '.') LOOP
    IF jsonb_typeof(node) <> 'object' THEN
      RETURN NULL;
    END IF;
    node := node -> segment;
    IF node IS NULL THEN
      RETURN NULL;
    END IF;
  END LOOP;
  RETURN qm_value_key(node);
END
$fn$;
)sql";

constexpr const char* kTables = R"sql(
CREATE TABLE documents (
  parent text COLLATE "C" NOT NULL,
  id text COLLATE "C" NOT NULL,
  data jsonb NOT NULL,
  created bigint NOT NULL,
  updated bigint NOT NULL,
  PRIMARY KEY (parent, id));
CREATE TABLE array_entries (
  parent text COLLATE "C" NOT NULL,
  field text COLLATE "C" NOT NULL,
  key bytea NOT NULL,
  id text COLLATE "C" NOT NULL,
  PRIMARY KEY (parent, field, key, id));
CREATE TABLE qm_schema (version integer NOT NULL);
INSERT INTO qm_schema VALUES (1);
)sql";

int schemaVersion(Connection& connection) {
  Result exists = connection.exec("SELECT to_regclass('qm_schema') IS NOT NULL");
  if (exists.text(0, 0) != "t") return 0;
  Result version = connection.exec("SELECT max(version) FROM qm_schema");
  return version.isNull(0, 0) ? 0 : static_cast<int>(version.integer(0, 0));
}

}  // namespace

void ensureSchema(Connection& connection) {
  Result encoding = connection.exec("SHOW server_encoding");
  if (encoding.text(0, 0) != "UTF8") {
    throw StoreError(
        ErrorCode::kFailedPrecondition,
        "database: the store needs a UTF8 database, not " + std::string(encoding.text(0, 0)));
  }
  connection.exec("BEGIN");
  try {
    connection.exec(kSchemaLock);
    int version = schemaVersion(connection);  // again, now that we hold the lock
    if (version > kSchemaVersion) {
      throw StoreError(ErrorCode::kFailedPrecondition,
                       "database: schema version " + std::to_string(version) +
                           " is newer than this program's " + std::to_string(kSchemaVersion));
    }
    if (version == 0) {
      connection.exec(kFunctions);
      connection.exec(kTables);
    }
    if (version < 2) {
      // Version 2: the change log every server process reads.
      connection.exec(kChangeLogTables);
      connection.exec("UPDATE qm_schema SET version = 2");
    }
    if (version < 3) {
      // Version 3: qm_key computes top-level text keys itself. Its results
      // are unchanged, so existing indexes stay valid.
      connection.exec(kKeyFunction);
      connection.exec("UPDATE qm_schema SET version = 3");
    }
    connection.exec("COMMIT");
  } catch (const Conflict& conflict) {
    connection.execQuietly("ROLLBACK");
    throw StoreError(ErrorCode::kInternal, conflict.message);
  } catch (...) {
    connection.execQuietly("ROLLBACK");
    throw;
  }
}

namespace {

// Whether the index `name` exists in the current schema: nullopt when it does
// not, else whether it is valid.
std::optional<bool> indexValidity(Connection& connection, const std::string& name) {
  Result result = connection.exec(
      "SELECT i.indisvalid FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
      "WHERE c.relnamespace = current_schema()::regnamespace AND c.relname = $1",
      {name});
  if (result.rows() == 0) return std::nullopt;
  return result.text(0, 0) == std::string_view("t");
}

void dropIndex(Connection& connection, const std::string& name) {
  connection.exec("DROP INDEX CONCURRENTLY IF EXISTS \"" + name + "\"");
}

}  // namespace

void buildQueryIndex(Connection& connection, const IndexSpec& index) {
  // The key is derived from the name, which is "qm_idx_" and a hash.
  const std::vector<Param> key{"qm_index_build:" + index.name};
  connection.exec("SELECT pg_advisory_lock(hashtext($1))", key);
  try {
    // Under the lock no other server builds it: an invalid one is a leftover.
    if (indexValidity(connection, index.name) == false) dropIndex(connection, index.name);
    try {
      connection.exec(index.create_sql);
    } catch (...) {
      connection.execQuietly(("DROP INDEX CONCURRENTLY IF EXISTS \"" + index.name + "\"").c_str());
      throw;
    }
    if (indexValidity(connection, index.name) != true) {
      dropIndex(connection, index.name);
      throw StoreError(ErrorCode::kInternal, "the concurrent build left the index invalid");
    }
    if (!index.statistics_sql.empty()) {
      try {
        connection.exec(index.statistics_sql);
      } catch (const Conflict&) {
        // Another session created the same statistics at the same moment.
      }
    }
    connection.exec("ANALYZE documents");
  } catch (...) {
    connection.execQuietly("SELECT pg_advisory_unlock_all()");
    throw;
  }
  connection.exec("SELECT pg_advisory_unlock(hashtext($1))", key);
}

std::set<std::string> existingQueryIndexes(Connection& connection) {
  std::set<std::string> names;
  Result result = connection.exec(
      "SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
      "WHERE c.relnamespace = current_schema()::regnamespace "
      "AND i.indrelid = 'documents'::regclass AND i.indisvalid "
      "AND c.relname LIKE 'qm\\_idx\\_%'");
  for (int row = 0; row < result.rows(); ++row) names.emplace(result.text(row, 0));
  return names;
}

}  // namespace quillmere::store::postgres
