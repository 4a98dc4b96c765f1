// A real Backend (SQLite, or PostgreSQL through startOnPostgres) with every
// operation registered, and short helpers to call operations over HTTP as a
// given session and to seed or read documents directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend_fixture.h"
#include "platform/store/value.h"

namespace quillmere::testing {

struct CallOutcome {
  bool ok = false;
  store::Value result;  // when ok
  std::string code;     // when refused
  std::string message;
};

class OpsFixture : public BackendFixture {
 protected:
  void SetUp() override { startBackend(); }

  // Sessions: as("u1") is u1's, asGuest("g1") a guest's, asAdmin("a1") an
  // administrator's; kSignedOut has no session.
  static std::string as(std::string_view uid) { return "token-of-" + std::string(uid); }
  static std::string asGuest(std::string_view uid) { return "token-of-guest:" + std::string(uid); }
  static std::string asAdmin(std::string_view uid) { return "token-of-admin:" + std::string(uid); }
  static constexpr std::string_view kSignedOut = "";

  // POST /v1/call/<name> with {"data": data}.
  CallOutcome call(std::string_view name, const store::Value& data, std::string_view token);
  // call() that must succeed; returns the result (records a failure otherwise).
  store::Value ok(std::string_view name, const store::Value& data, std::string_view token);
  // call() that must be refused with `code`; returns the message.
  std::string refused(std::string_view name, const store::Value& data, std::string_view token,
                      std::string_view code);

  // Writes (replaces) a document directly, e.g. seed("users/u1", {...}).
  void seed(std::string_view path, store::Value::Map data);
  std::optional<store::Value> read(std::string_view path);
  // The ids of the documents of `collection` whose `field` equals `value`.
  std::vector<std::string> idsWhere(std::string_view collection, std::string_view field,
                                    const store::Value& value);
};

}  // namespace quillmere::testing
