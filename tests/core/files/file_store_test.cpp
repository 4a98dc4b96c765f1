// The file store through the real backend: who may read a file (whoever may
// read a record holding its address), how it is served, the size and
// uploader checks, claiming and the sweep; on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/files/file_claims.h"
#include "core/files/media_type.h"
#include "core/utf8_text.h"
#include "http_client.h"
#include "platform/store/value_json.h"
#include "postgres_test_support.h"
#include "team_world.h"

namespace quillmere::testing {
namespace {

namespace http = boost::beast::http;
using store::Value;

// The explicit length of 16 keeps the embedded zero bytes that a C-string constructor would stop
// at. The 40 filler bytes follow the header, and the tests expect sniffMediaType to report this
// content as image/png.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(40, '\x07');
// Plain-text PDF content, expected to sniff as application/pdf and to be served as a named
// attachment rather than inline.
const std::string kPdf = "%PDF-1.4\n1 0 obj << >> endobj\n%%EOF\n";

// Outcome of one POST to /v1/files: status is always set, url and type only when the JSON body has
// a "result", and code only when it has an "error".
struct Upload {
  unsigned status = 0;
  std::string url;   // on success
  std::string type;  // on success
  std::string code;  // on refusal
};

class FileStoreTest : public TeamWorld {
 protected:
  // The content goes as the raw request body. An empty token sends no Authorization header at all,
  // which is how a signed-out caller is modelled.
  Upload upload(std::string content, std::string_view token) {
    platform::testing::Client client(port_);
    auto response =
        token.empty()
            ? client.request(http::verb::post, "/v1/files", {}, std::move(content))
            : client.request(http::verb::post, "/v1/files",
                             {{http::field::authorization, "Bearer " + std::string(token)}},
                             std::move(content));
    Upload result{response.result_int()};
    // A response that is not JSON (such as the 413 for a body far over the limit) returns with
    // only its status, so no field is read from a body that cannot be decoded.
    if (response[http::field::content_type] != "application/json") return result;
    auto body = store::decodeJson(response.body());
    // find returns a pointer, null when the key is absent. A success carries "result" and anything
    // else is read as an error.
    if (const auto* answer = body.find("result")) {
      result.url = answer->find("url")->string();
      result.type = answer->find("type")->string();
    } else {
      result.code = body.find("error")->find("code")->string();
    }
    return result;
  }

  // The address alone grants nothing: the `in` query names the record through which the caller
  // claims access. An empty record yields "?in=", which the tests expect to be refused.
  http::response<http::string_body> fetch(const std::string& url, std::string_view record,
                                          std::string_view token) {
    platform::testing::Client client(port_);
    auto target = url + "?in=" + core::percentEncode(record);
    if (token.empty()) return client.request(http::verb::get, target);
    return client.request(http::verb::get, target,
                          {{http::field::authorization, "Bearer " + std::string(token)}});
  }

  // The owner's file, held by idea1's attachments as the create flow stores them.
  std::string attachToIdea(const std::string& content, const std::string& name) {
    // EXPECT rather than ASSERT, so a failed upload carries on with an empty url and the caller's
    // own checks report the failure.
    auto file = upload(content, as("owner"));
    EXPECT_EQ(file.status, 200u) << file.code;
    // Read-modify-write of the whole idea, so its other fields (visibility, members) survive the
    // seed. Each call replaces the attachment list with one entry rather than appending.
    auto idea = doc("ideas/idea1").map();
    idea["attachments"] =
        Value::List{Value::Map{{"name", name}, {"type", file.type}, {"downloadUrl", file.url}}};
    seed("ideas/idea1", idea);
    return file.url;
  }

  // Shared body, run both by the default fixture and by PostgresFileStore, so one script checks
  // both backends.
  void expectClaimedFilesGoOnceNoRecordHoldsThem();
};

// The file is served only when the record named in `in` holds its address and the caller may read
// that record, so the same file gets different answers through different records.
TEST_F(FileStoreTest, ReadableExactlyByWhoeverMayReadAHoldingRecord) {
  auto url = attachToIdea(kPdf, "plan.pdf");
  // A second record holding the same address. Being a team thread, it is readable only by team
  // members, so the outcome depends on the record named, not on the file.
  seed("ideas/idea1/messages/m1",
       Value::Map{{"text", ""},
                  {"attachment", Value::Map{{"name", "plan.pdf"}, {"downloadUrl", url}}}});

  struct Case {
    std::string who;
    std::string token;
    std::string record;
    unsigned status;
  };
  // Runs every case. Only on 200 is the body also compared, and `when` labels which visibility
  // phase failed.
  auto check = [&](const std::vector<Case>& cases, std::string_view when) {
    for (const auto& c : cases) {
      auto response = fetch(url, c.record, c.token);
      EXPECT_EQ(response.result_int(), c.status) << when << ": " << c.who << " via " << c.record;
      if (c.status == 200) {
        EXPECT_EQ(response.body(), kPdf) << c.who;
      }
    }
  };
  check({{"owner", as("owner"), "ideas/idea1", 200},
         {"member", as("member"), "ideas/idea1", 200},
         {"outsider", as("other"), "ideas/idea1", 200},
         {"signed-out visitor", std::string(kSignedOut), "ideas/idea1", 200},
         {"member, team thread", as("member"), "ideas/idea1/messages/m1", 200},
         {"outsider, team thread", as("other"), "ideas/idea1/messages/m1", 403},
         {"outsider, a record without the file", as("other"), "ideas/idea2", 403},
         {"owner, the file's own record", as("owner"), "storedFiles/" + url.substr(10), 403},
         {"owner, no record", as("owner"), "", 403}},
        "public idea");

  // Turning idea1 private: outsiders and signed-out visitors lose access through it, while members
  // keep it and administrators gain it.
  auto idea = doc("ideas/idea1").map();
  idea["visibility"] = "private";
  seed("ideas/idea1", idea);
  check({{"owner", as("owner"), "ideas/idea1", 200},
         {"member", as("member"), "ideas/idea1", 200},
         {"outsider", as("other"), "ideas/idea1", 403},
         {"signed-out visitor", std::string(kSignedOut), "ideas/idea1", 403},
         {"administrator", asAdmin("admin"), "ideas/idea1", 200}},
        "private idea");
}

TEST_F(FileStoreTest, ImagesInlineEverythingElseAsANamedSandboxedDownload) {
  struct Case {
    std::string content;
    std::string name;
    std::string type;
    std::string disposition;
  };
  // Fourteen bytes with embedded zeros, built with an explicit length so none are dropped. The
  // test expects them served as application/octet-stream.
  const std::string binary("\x00\x01\xfe\xff\r\n\x00 binary", 14);
  // Only a prefix of the disposition is checked. In the plain filename a quote or non-ASCII byte
  // becomes '_' while filename* keeps the percent-encoded UTF-8: "Zoë" has two bytes for ë, giving
  // "Zo__" and "Zo%C3%AB"; a quote and a space become "%22" and "%20".
  for (const auto& c : std::vector<Case>{
           {kPng, "map.png", "image/png", "inline; filename=\"map.png\""},
           {kPdf, "Plan \"v2\".pdf", "application/pdf",
            "attachment; filename=\"Plan _v2_.pdf\"; filename*=UTF-8''Plan%20%22v2%22.pdf"},
           // Markup is text, never a page of this origin.
           {"<html><script>alert(1)</script></html>", "page.html", "text/plain; charset=utf-8",
            "attachment; filename=\"page.html\""},
           {"<svg xmlns='http://www.w3.org/2000/svg' onload='alert(1)'/>", "logo.svg",
            "text/plain; charset=utf-8", "attachment;"},
           {binary, "data.bin", "application/octet-stream", "attachment;"},
           {"Zoë's notes", "Zoë.txt", "text/plain; charset=utf-8",
            "attachment; filename=\"Zo__.txt\"; filename*=UTF-8''Zo%C3%AB.txt"}}) {
    auto url = attachToIdea(c.content, c.name);
    auto response = fetch(url, "ideas/idea1", as("member"));
    ASSERT_EQ(response.result_int(), 200u) << c.name;
    EXPECT_EQ(response.body(), c.content) << c.name;
    EXPECT_EQ(response[http::field::content_type], c.type) << c.name;
    // starts_with rather than equality, so for logo.svg and data.bin any filename part may follow
    // "attachment;".
    EXPECT_TRUE(std::string(response[http::field::content_disposition]).starts_with(c.disposition))
        << c.name << ": " << response[http::field::content_disposition];
    // Every response, inline image or download, must carry nosniff, a Content-Security-Policy
    // containing "sandbox", and no-store caching.
    EXPECT_EQ(response["X-Content-Type-Options"], "nosniff");
    EXPECT_NE(std::string(response["Content-Security-Policy"]).find("sandbox"), std::string::npos);
    EXPECT_EQ(response[http::field::cache_control], "private, no-store");
  }
}

TEST_F(FileStoreTest, SniffsTheTypeFromTheContent) {
  // The type is decided from the leading bytes alone, whatever name the upload had.
  EXPECT_EQ(core::files::sniffMediaType(kPng), "image/png");
  EXPECT_EQ(core::files::sniffMediaType("\xff\xd8\xff\xe0rest"), "image/jpeg");
  EXPECT_EQ(core::files::sniffMediaType("GIF89a..."), "image/gif");
  EXPECT_EQ(core::files::sniffMediaType(std::string("RIFF\x10\0\0\0WEBPVP8 ", 16)), "image/webp");
  EXPECT_EQ(core::files::sniffMediaType(kPdf), "application/pdf");
  EXPECT_EQ(core::files::sniffMediaType("PK\x03\x04word/"), "application/zip");
  EXPECT_EQ(core::files::sniffMediaType("plain words\n"), "text/plain");
  // Content that fails UTF-8 decoding falls back to octet-stream rather than text/plain.
  EXPECT_EQ(core::files::sniffMediaType("\xc3\x28 broken utf-8"), "application/octet-stream");
  // Zero bytes also keep content from counting as text.
  EXPECT_EQ(core::files::sniffMediaType(std::string("\0\0\0", 3)), "application/octet-stream");
  // Per these checks, neither plain text nor PDF is shown inline; both are served as downloads.
  EXPECT_FALSE(core::files::showsInline("text/plain"));
  EXPECT_FALSE(core::files::showsInline("application/pdf"));
}

TEST_F(FileStoreTest, UploadsNeedAnAccountAndStayWithinTheLimit) {
  // Stops the backend the fixture started, so it can be restarted with max_mb = 1, and then the
  // world is seeded again for it.
  TearDown();
  startBackend([](platform::ServerConfig& config) { config.files.max_mb = 1; });
  seedWorld();
  // One mebibyte, 1,048,576 bytes. Exactly this size is accepted; one byte more is refused with
  // 400 invalid-argument.
  const std::size_t limit = 1024 * 1024;
  EXPECT_EQ(upload(std::string(limit, 'a'), as("member")).status, 200u);
  auto over = upload(std::string(limit + 1, 'a'), as("member"));
  EXPECT_EQ(over.status, 400u);
  EXPECT_EQ(over.code, "invalid-argument");
  // An empty body is refused with the same code as an oversized one.
  EXPECT_EQ(upload("", as("member")).code, "invalid-argument");
  // Guests and signed-out callers have no account, so they may not upload at all.
  EXPECT_EQ(upload("hello", asGuest("guest")).code, "permission-denied");
  EXPECT_EQ(upload("hello", kSignedOut).code, "permission-denied");
  // Far over the limit the connection is refused before the body is kept.
  EXPECT_EQ(upload(std::string(3 * limit, 'a'), as("member")).status, 413u);
}

TEST_F(FileStoreTest, RecordsClaimOnlyTheirWritersUploadsAndTheSweepKeepsClaimedOnes) {
  auto mine = upload("mine", as("member"));
  auto theirs = upload("theirs", as("owner"));
  auto stray = upload("stray", as("member"));
  // The store is used directly, bypassing the HTTP layer, to call claimFiles as a write operation
  // would.
  auto& store = backend_->store();
  Value message = Value::Map{{"attachment", Value::Map{{"downloadUrl", mine.url}}}};
  auto m1 = store::DocumentPath::parse("ideas/idea1/messages/m1");
  // The member uploaded `mine`, so the claim for m1 succeeds and marks it claimed.
  core::files::claimFiles(store, "member", m1, message);
  // Claiming the owner's upload as the member must throw OperationError with kPermissionDenied.
  // ADD_FAILURE fires if nothing is thrown.
  try {
    core::files::claimFiles(store, "member", m1, Value::Map{{"dataUrl", theirs.url}});
    ADD_FAILURE() << "another account's upload was claimed";
  } catch (const ops::OperationError& error) {
    EXPECT_EQ(error.code(), store::ErrorCode::kPermissionDenied);
  }
  // An edit keeps what the record already held, whoever uploaded it.
  EXPECT_NO_THROW(core::files::claimFiles(store, "member", m1, Value::Map{{"dataUrl", theirs.url}},
                                          Value::Map{{"old", theirs.url}}));

  // Both messages are now held in the store, but only m1's file was claimed. m2's file stays
  // unclaimed even though a record holds its address.
  seed("ideas/idea1/messages/m1", message.map());
  seed("ideas/idea1/messages/m2",
       Value::Map{{"attachment", Value::Map{{"downloadUrl", stray.url}}}});
  // 25 hours ahead in milliseconds: 25 × 3,600,000 = 90,000,000.
  auto later = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count() +
               25 * 3'600'000;
  // later − 2 h is now + 23 h, still within the grace period, so nothing is swept.
  EXPECT_EQ(backend_->files().sweep(later - 2 * 3'600'000), 0u);  // still within the grace period
  // At +25 h the unclaimed stray goes although m2 holds its address (404), while the claimed
  // `mine` stays (200).
  backend_->files().sweep(later);
  EXPECT_EQ(fetch(mine.url, "ideas/idea1/messages/m1", as("member")).result_int(), 200u);
  EXPECT_EQ(fetch(stray.url, "ideas/idea1/messages/m2", as("member")).result_int(), 404u);
}

// The edit dialog stores a new cover by its address: the edit claims the
// file (so the sweep keeps it), and an edit cannot bring in someone else's.
TEST_F(FileStoreTest, ACoverSetByAnEditIsClaimedOnlyFromItsEditorsUploads) {
  // The foreign upload differs by one byte and belongs to the member, not to the owner who edits.
  auto cover = upload(kPng, as("owner"));
  auto foreign = upload(kPng + "x", as("member"));
  // The accepted edit claims the cover for the owner. The second edit is refused because the owner
  // did not upload `foreign`.
  ok("updateIdea",
     Value::Map{{"ideaId", "idea1"}, {"fields", Value::Map{{"coverImageUrl", cover.url}}}},
     as("owner"));
  refused("updateIdea",
          Value::Map{{"ideaId", "idea1"}, {"fields", Value::Map{{"coverImageUrl", foreign.url}}}},
          as("owner"), "permission-denied");
  auto later = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count() +
               25 * 3'600'000;
  // A sweep 25 hours on keeps the claimed cover, and it is served byte for byte.
  backend_->files().sweep(later);
  auto served = fetch(cover.url, "ideas/idea1", as("member"));
  EXPECT_EQ(served.result_int(), 200u);
  EXPECT_EQ(served.body(), kPng);
}

// A claimed file goes once no record holds it any more (its message removed,
// the cover replaced by an edit), and not while one of its records still does.
void FileStoreTest::expectClaimedFilesGoOnceNoRecordHoldsThem() {
  // `shared` is held by two messages (m2 and m3), `removed` by one (m1).
  auto& store = backend_->store();
  auto removed = upload("removed", as("member"));
  auto shared = upload("shared", as("member"));
  auto message = [](const std::string& url) {
    return Value::Map{{"attachment", Value::Map{{"downloadUrl", url}}}};
  };
  std::vector<std::pair<std::string, std::string>> messages = {
      {"ideas/idea1/messages/m1", removed.url},
      {"ideas/idea1/messages/m2", shared.url},
      {"ideas/idea1/messages/m3", shared.url}};
  for (const auto& [path, url] : messages) {
    // Each claim is made before its record is written, as the write operations do.
    core::files::claimFiles(store, "member", store::DocumentPath::parse(path), message(url));
    seed(path, message(url));
  }
  // The second cover edit replaces the first, so old_cover stays claimed but is no longer held by
  // any record.
  auto old_cover = upload(kPng, as("owner"));
  auto new_cover = upload(kPng + "y", as("owner"));
  for (const auto& cover : {old_cover, new_cover}) {
    ok("updateIdea",
       Value::Map{{"ideaId", "idea1"}, {"fields", Value::Map{{"coverImageUrl", cover.url}}}},
       as("owner"));
  }
  // One batch removes m1 and m2: `removed` is left with no holder, while `shared` still has m3.
  store::WriteBatch batch;
  batch.remove(store::DocumentPath::parse("ideas/idea1/messages/m1"));
  batch.remove(store::DocumentPath::parse("ideas/idea1/messages/m2"));
  store.commit(batch);

  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  // Within the grace period after their claims, nothing goes.
  EXPECT_EQ(backend_->files().sweep(now + 3'600'000), 0u);
  // At +25 h exactly two files go, `removed` and old_cover. The checks below name which ones.
  EXPECT_EQ(backend_->files().sweep(now + 25 * 3'600'000), 2u);
  // The file id is the text after the last '/' of the url, and its metadata lives at
  // storedFiles/<id>.
  auto stored = [&](const Upload& file) {
    return read("storedFiles/" + file.url.substr(file.url.rfind('/') + 1)).has_value();
  };
  EXPECT_FALSE(stored(removed));
  EXPECT_FALSE(stored(old_cover));
  EXPECT_TRUE(stored(shared));
  EXPECT_TRUE(stored(new_cover));
  // The files that survive are still served through the records that hold them.
  EXPECT_EQ(fetch(shared.url, "ideas/idea1/messages/m3", as("member")).result_int(), 200u);
  EXPECT_EQ(fetch(new_cover.url, "ideas/idea1", as("member")).body(), kPng + "y");
}

TEST_F(FileStoreTest, ClaimedFilesGoOnceNoRecordHoldsThem) {
  expectClaimedFilesGoOnceNoRecordHoldsThem();
}

// The same tests with the store on PostgreSQL. SetUp starts the backend itself, pointed at a
// schema made on the server.
class PostgresFileStore : public FileStoreTest {
 protected:
  void SetUp() override {
    using namespace store::testing;
    // QM_REQUIRE_POSTGRES provides the `server` the schema is made on.
    QM_REQUIRE_POSTGRES(server);
    schema_ = std::make_unique<PostgresSchema>(server);
    startBackend(
        [&](platform::ServerConfig& config) { config.store_postgres = schema_->conninfo(); });
    seedWorld();
  }
  // Held for the fixture's lifetime, because the backend connects through its conninfo.
  std::unique_ptr<store::testing::PostgresSchema> schema_;
};

TEST_F(PostgresFileStore, ClaimedFilesGoOnceNoRecordHoldsThem) {
  expectClaimedFilesGoOnceNoRecordHoldsThem();
}

TEST_F(PostgresFileStore, KeepsFilesInTheDatabaseWithTheSameAccessRules) {
  // Just over 3 MiB whose leading bytes include a zero and 0xff, so the round trip shows the
  // database keeps every byte exactly.
  const std::string binary = std::string("\0\x01\xff", 3) + std::string(3 * 1024 * 1024, '\x80');
  auto url = attachToIdea(binary, "big.bin");
  EXPECT_EQ(fetch(url, "ideas/idea1", as("member")).body(), binary);
  auto idea = doc("ideas/idea1").map();
  idea["visibility"] = "private";
  seed("ideas/idea1", idea);
  // The access rules do not change with the backend: private idea1 refuses an outsider and serves
  // the owner.
  EXPECT_EQ(fetch(url, "ideas/idea1", as("other")).result_int(), 403u);
  EXPECT_EQ(fetch(url, "ideas/idea1", as("owner")).result_int(), 200u);
  // Nothing of it lies in the data folder.
  EXPECT_FALSE(std::filesystem::exists(data_dir_.path() / "files"));
}

}  // namespace
}  // namespace quillmere::testing
