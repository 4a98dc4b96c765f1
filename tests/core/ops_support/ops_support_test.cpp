// The shared pieces under the operations: argument readers, validateInput,
// the rate limiter and the generated vocabulary.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "core/ops_support/arguments.h"
#include "core/ops_support/iso_time.h"
#include "core/ops_support/rate_limit.h"
#include "core/ops_support/stored_address.h"
#include "core/ops_support/validate_input.h"
#include "core/vocabulary/vocabulary.h"
#include "platform/ops/operations.h"
#include "platform/store/sqlite_store.h"
#include "test_support.h"

namespace quillmere::core {
namespace {

using ops_support::Arguments;
using store::Value;

// Runs fn and expects it to throw an OperationError with kInvalidArgument, returning its message.
// If nothing is thrown it records a failure and returns "", which also makes the EXPECT_NE(...,
// "") checks fail.
std::string invalidMessage(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ops::OperationError& error) {
    EXPECT_EQ(error.code(), store::ErrorCode::kInvalidArgument);
    return error.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

TEST(Arguments, RefusesUnknownFieldsAndWrongTypes) {
  Value data = Value::Map{{"ideaId", "i1"}, {"extra", 1}};
  // The allowed list is checked when Arguments is built, so an unknown field fails before any
  // field is read. Data that is not a map also fails.
  EXPECT_EQ(invalidMessage([&] { Arguments(data, {"ideaId"}); }), "Unknown argument \"extra\".");
  EXPECT_NE(invalidMessage([&] { Arguments(Value("x"), {}); }), "");

  // Each field breaks one rule. "a/b" is not an id, 2.5 is not whole, "Monetizatio" is not in
  // IdeaProgressStage::kAll, and a null counts as absent.
  Value fields = Value::Map{{"ideaId", "a/b"}, {"n", 2.5}, {"s", "Monetizatio"}, {"none", nullptr}};
  Arguments args(fields, {"ideaId", "n", "s", "none"});
  EXPECT_EQ(invalidMessage([&] { args.id("ideaId"); }), "\"ideaId\" is not a valid id.");
  EXPECT_EQ(invalidMessage([&] { args.integer("n", 0, 10); }), "\"n\" must be a whole number.");
  // Far outside the int64 range (a fuzzing finding: the conversion was undefined).
  for (double huge : {9.0e22, -9.0e22, 0x1p63}) {
    Value big = Value::Map{{"n", huge}};
    EXPECT_EQ(invalidMessage([&] { Arguments(big, {"n"}).integer("n", 0, 10); }),
              "\"n\" must be a whole number.");
  }
  EXPECT_EQ(invalidMessage([&] { args.oneOf("s", vocab::IdeaProgressStage::kAll); }),
            "\"s\" has an unknown value \"Monetizatio\".");
  EXPECT_EQ(invalidMessage([&] { args.text("none"); }), "\"none\" is required.");
  // has() is false for an explicit null, matching how text() treats it as required-but-missing.
  EXPECT_FALSE(args.has("none"));
}

TEST(Arguments, ReadsTextWithinItsLimit) {
  Value data = Value::Map{{"t", "hello"}, {"n", 3}};
  Arguments args(data, {"t", "n"});
  // Both limits are inclusive: five characters pass a limit of 5 and fail a limit of 4. The
  // integer 3 passes the range [1, 3] and fails [4, 9].
  EXPECT_EQ(args.text("t", 5), "hello");
  EXPECT_NE(invalidMessage([&] { args.text("t", 4); }), "");
  EXPECT_EQ(args.integer("n", 1, 3), 3);
  EXPECT_NE(invalidMessage([&] { args.integer("n", 4, 9); }), "");
}

TEST(ValidateInput, FollowsTheTypeRules) {
  using ops_support::validateInput;
  struct Case {
    Value value;
    ops_support::ValidateOptions options;
    bool valid;
    std::string expected;  // sanitized or error
  };
  // On success the case compares the sanitized text, otherwise the error. Whitespace alone counts
  // as empty when required, and an optional empty value is valid. "text" strips tags while "html"
  // escapes them, "chat" trims and escapes apostrophes, and email is lowercased. maxLength applies
  // to the escaped text, and a non-string fails the type check.
  const Case cases[] = {
      {"", {.required = true}, false, "This field is required"},
      {"   ", {.required = true}, false, "This field is required"},
      {"", {}, true, ""},
      {"a<b>c", {.type = "text"}, true, "ac"},
      {"a<b>c", {.type = "html"}, true, "a&lt;b&gt;c"},
      {" it's ", {.type = "chat"}, true, "it&#x27;s"},
      {"A.B@Example.COM", {.type = "email"}, true, "a.b@example.com"},
      {"a@b", {.type = "email"}, false, "Invalid email format"},
      {"https://x.org/a", {.type = "url"}, true, "https://x.org/a"},
      {"ftp://x.org", {.type = "url"}, false, "Invalid URL format"},
      {"ab",
       {.type = "username"},
       false,
       "Username must be 3-30 characters, alphanumeric with _ or -"},
      {"abcdef", {.minLength = 10}, false, "Minimum length is 10 characters"},
      {"''", {.maxLength = 10}, false, "Maximum length is 10 characters"},  // 12 after escaping
      {42, {.type = "email"}, false, "Invalid email format"},
  };
  for (const auto& c : cases) {
    auto result = validateInput(c.value, c.options);
    EXPECT_EQ(result.isValid, c.valid) << c.value;
    EXPECT_EQ(result.isValid ? result.sanitized : result.error, c.expected) << c.value;
  }
}

TEST(StoredAddress, OnlyKindsThatCannotRunScriptAreStored) {
  using ops_support::AddressUse;
  struct Case {
    std::string_view address;
    bool image, link, file;
  };
  // Address rules per use. http(s) in any case and /v1/files paths are accepted for all three
  // uses. A data: image is accepted for images and files but not links, a data: PDF only as a
  // file, and a data: SVG only as an image. Script schemes are refused, even in mixed case or
  // split by a tab. So are embedded newlines, protocol-relative addresses, ".." with either slash,
  // other local paths, an https address with no host, and data: without a media type.
  const Case cases[] = {
      {"https://cdn.example/a.png", true, true, true},
      {"HTTP://example.org/", true, true, true},
      {"/v1/files/ideas/i1/cover.png", true, true, true},
      {"data:image/png;base64,iVBOR", true, false, true},
      {"data:application/pdf;base64,JVBER", false, false, true},
      {"data:image/svg+xml,<svg/>", true, false, false},
      {"data:text/html,<script>alert(1)</script>", false, false, false},
      {"javascript:alert(1)", false, false, false},
      {"JavaScript:alert(1)", false, false, false},
      {"java\tscript:alert(1)", false, false, false},
      {"https://ok.example/\nx", false, false, false},
      {"vbscript:msgbox", false, false, false},
      {"//evil.example/x.png", false, false, false},
      {"/v1/files/../auth/signOut", false, false, false},
      {"/v1/files/a\\..\\b", false, false, false},
      {"/avatars/a.svg", false, false, false},
      {"https://", false, false, false},
      {"data:,plain", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ops_support::isStorableAddress(c.address, AddressUse::kImage), c.image) << c.address;
    EXPECT_EQ(ops_support::isStorableAddress(c.address, AddressUse::kLink), c.link) << c.address;
    EXPECT_EQ(ops_support::isStorableAddress(c.address, AddressUse::kFile), c.file) << c.address;
  }
  // requireStorableAddress turns a refusal into an invalid-argument error that names the field.
  EXPECT_EQ(invalidMessage([] {
              ops_support::requireStorableAddress("javascript:x", AddressUse::kLink, "url");
            }),
            "\"url\" must be an http(s) address or a file of this server.");
}

// Allows 5 calls per 60,000 ms for each key. Calls at 1000 to 1004 fill the window. At 61,000 the
// call at 1000 is 60,000 old and drops out. Had the refused call at 2000 been counted, it would
// still be inside the window at 61,000, and that call would be refused.
TEST(RateLimiter, RefusesTheSixthCallAndDoesNotCountRefusals) {
  ops_support::RateLimiter limiter;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.isAllowed("k", 5, 60'000, 1000 + i));
  EXPECT_FALSE(limiter.isAllowed("k", 5, 60'000, 2000));
  EXPECT_FALSE(limiter.isAllowed("k", 5, 60'000, 60'999));
  EXPECT_TRUE(limiter.isAllowed("k", 5, 60'000, 61'000));  // the oldest left the window
  // Keys are counted apart: "other" is allowed while "k" is full.
  EXPECT_TRUE(limiter.isAllowed("other", 5, 60'000, 2000));
}

// Counts shared through the store are kept while a call of their key lies
// within the longest window (an hour), and deleted by the sweep after it; a
// key called again since the sweep's query stays.
TEST(SharedRateLimits, TheSweepDeletesOnlyCountsQuietForAnHour) {
  store::testing::TempDir dir;
  auto store = std::make_unique<store::SqliteStore>(dir.path() / "store.db");
  // From here checkRateLimit keeps its counts in this store. The Unshare guard undoes that at
  // scope exit, even when an ASSERT returns early.
  ops_support::shareRateLimits(store.get());
  struct Unshare {
    store::Store* store;
    ~Unshare() { ops_support::unshareRateLimits(store); }
  } unshare{store.get()};
  // Creates the document "action:sweep-test:fresh" with one call counted against a limit of 2.
  ASSERT_TRUE(ops_support::checkRateLimit("fresh", "sweep-test", 2, 60'000));
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  struct Stored {
    const char* id;
    std::int64_t last;  // 0: none written
  };
  // Three documents whose counted times are all two hours old. One was last called 3,600,001 ms
  // ago (just over an hour), one 3,599,000 ms ago, and one has no `last`.
  const Stored stored[] = {
      {"action:sweep-test:hour-and-a-bit", now - 3'600'001},
      {"action:sweep-test:just-inside", now - 3'599'000},
      {"action:sweep-test:no-last", 0},
  };
  store::WriteBatch batch;
  for (const Stored& entry : stored) {
    // `times` alone is old in every document; `last` is what the sweep tests.
    Value::Map data{{"times", Value::List{Value(now - 7'200'000)}}};
    if (entry.last) data["last"] = Value(entry.last);
    batch.set(store::testing::doc(std::string("rateLimits/") + entry.id), std::move(data));
  }
  store->commit(batch);

  auto kept = [&] {
    std::set<std::string> ids;
    for (const auto& document : store->query(store::Query{store::testing::coll("rateLimits")})) {
      ids.emplace(document.id());
    }
    return ids;
  };
  // A count written before `last` existed is not found by the sweep.
  EXPECT_EQ(ops_support::sweepSharedRateLimits(*store, now), 1u);
  EXPECT_EQ(kept(),
            (std::set<std::string>{"action:sweep-test:fresh", "action:sweep-test:just-inside",
                                   "action:sweep-test:no-last"}));
  // The fresh key still counts its call.
  EXPECT_TRUE(ops_support::checkRateLimit("fresh", "sweep-test", 2, 60'000));
  EXPECT_FALSE(ops_support::checkRateLimit("fresh", "sweep-test", 2, 60'000));

  // At now + 3,700,000 the fresh key and just-inside (7,299,000 ms quiet) are both past the hour,
  // so 2 are deleted. no-last is still kept.
  EXPECT_EQ(ops_support::sweepSharedRateLimits(*store, now + 3'700'000), 2u);
  EXPECT_EQ(kept(), std::set<std::string>{"action:sweep-test:no-last"});
}

TEST(Vocabulary, StagePercentagesAndValues) {
  EXPECT_EQ(vocab::progressPercentage(vocab::IdeaProgressStage::MVP), 35);
  EXPECT_EQ(vocab::progressPercentage("Monetization"), 100);
  // An unknown stage name gives 0 rather than an error.
  EXPECT_EQ(vocab::progressPercentage("Nope"), 0);
  EXPECT_EQ(vocab::Domain::kAll.size(), 23u);
  EXPECT_EQ(vocab::NotificationType::kAll.size(), 23u);
  EXPECT_EQ(vocab::ResourceCategory::kAll.size(), 15u);
  EXPECT_TRUE(vocab::isOneOf(vocab::IdeaJoinability::kAll, "invite-only"));
}

TEST(IsoTime, WritesMillisecondsInUtc) {
  // isoText takes seconds and nanoseconds and cuts to milliseconds: 123,456,789 ns is written as
  // .123, not rounded up.
  EXPECT_EQ(ops_support::isoText({1'700'000'000, 123'456'789}), "2023-11-14T22:13:20.123Z");
}

}  // namespace
}  // namespace quillmere::core
