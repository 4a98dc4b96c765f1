// Document and collection paths, field paths and generated ids.
#include "platform/store/document_path.h"

#include <gtest/gtest.h>

#include <set>

#include "test_support.h"

namespace quillmere::store::testing {
namespace {

// Each path is parsed both as a document path and as a collection path. An odd number of segments
// is a collection, an even number a document, and an invalid path fails both. Segments of 1500
// characters pass and 1501 fail. Empty segments, leading or trailing slashes, "." and "..",
// segments wrapped in double underscores and the invalid UTF-8 byte 0xff are all refused. Spaces,
// non-ASCII letters and single underscores are allowed.
TEST(Paths, ParseByKind) {
  struct Case {
    std::string path;
    bool document;
    bool collection;
  };
  const Case cases[] = {
      {"ideas", false, true},
      {"ideas/abc", true, false},
      {"ideas/abc/messages", false, true},
      {"ideas/abc/messages/m1", true, false},
      {"ideas/a b/é", false, true},
      {"ideas/" + std::string(1500, 'x'), true, false},
      {"ideas/" + std::string(1501, 'x'), false, false},
      {"", false, false},
      {"/ideas", false, false},
      {"ideas/", false, false},
      {"ideas//abc", false, false},
      {"ideas/.", false, false},
      {"ideas/..", false, false},
      {"ideas/__name__", false, false},
      {"ideas/__x__/messages", false, false},
      {"ideas/_x_", true, false},
      {"ideas/\xff", false, false},
  };
  for (const Case& c : cases) {
    // errorCodeOf gives "no error" when nothing throws; otherwise it gives the error's code.
    EXPECT_EQ(errorCodeOf([&] { DocumentPath::parse(c.path); }),
              c.document ? "no error" : "invalid-argument")
        << c.path;
    EXPECT_EQ(errorCodeOf([&] { CollectionPath::parse(c.path); }),
              c.collection ? "no error" : "invalid-argument")
        << c.path;
  }
}

TEST(Paths, LimitSegmentCount) {
  std::string path = "c";
  // "c" plus 99 "/s" makes 100 segments, an even count, so this is a document path at the limit.
  // One more segment, 101, is refused.
  for (int n = 1; n < 100; ++n) path += "/s";
  EXPECT_NO_THROW(DocumentPath::parse(path));
  EXPECT_EQ(errorCodeOf([&] { CollectionPath::parse(path + "/s"); }), "invalid-argument");
}

TEST(Paths, NavigateBetweenDocumentsAndCollections) {
  DocumentPath message = doc("ideas/abc/messages/m1");
  EXPECT_EQ(message.id(), "m1");
  EXPECT_EQ(message.parent().str(), "ideas/abc/messages");
  EXPECT_EQ(message.parent().collectionId(), "messages");
  EXPECT_EQ(message.parent().parent().str(), "ideas/abc");
  // document and collection alternate, building "ideas/x/y" one segment at a time.
  EXPECT_EQ(coll("ideas").document("x").collection("y").str(), "ideas/x/y");
  EXPECT_TRUE(coll("ideas").isTopLevel());
  // A top-level collection has no parent document, so asking for one fails.
  EXPECT_EQ(errorCodeOf([] { coll("ideas").parent(); }), "invalid-argument");
  // An id may not contain a slash, since it would add segments.
  EXPECT_EQ(errorCodeOf([] { coll("ideas").document("a/b"); }), "invalid-argument");
}

TEST(FieldPaths, ParseDottedPaths) {
  EXPECT_EQ(FieldPath::parse("a.b.c").segments(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(FieldPath::parse("a.b.c").str(), "a.b.c");
  // Only a one-segment __name__ names the document id. Nested inside a map it is an ordinary
  // field.
  EXPECT_TRUE(FieldPath::parse("__name__").isDocumentId());
  EXPECT_FALSE(FieldPath::parse("a.__name__").isDocumentId());
  for (const char* bad : {"", ".", "a.", ".a", "a..b"}) {
    EXPECT_EQ(errorCodeOf([&] { FieldPath::parse(bad); }), "invalid-argument") << bad;
  }
  EXPECT_EQ(errorCodeOf([] { FieldPath::parse(std::string(1501, 'x')); }), "invalid-argument");
}

TEST(FieldPaths, KnowWhenOneLiesWithinAnother) {
  EXPECT_TRUE(FieldPath::parse("a.b").isWithin(FieldPath::parse("a")));
  EXPECT_TRUE(FieldPath::parse("a").isWithin(FieldPath::parse("a")));
  EXPECT_FALSE(FieldPath::parse("a").isWithin(FieldPath::parse("a.b")));
  // Containment is judged by whole segments, so "ab" is not within "a" even though it starts with
  // it.
  EXPECT_FALSE(FieldPath::parse("ab").isWithin(FieldPath::parse("a")));
}

TEST(GenerateId, DrawsTwentyCharactersFromTheWholeAlphabet) {
  std::set<std::string> ids;
  std::set<char> seen;
  // 2000 ids of 20 characters make 40,000 draws. With 62 alphanumerics that is about 645 draws per
  // character, so every one should appear.
  for (int n = 0; n < 2000; ++n) {
    std::string id = generateId();
    ASSERT_EQ(id.size(), 20u);
    for (char c : id) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
      seen.insert(c);
    }
    ids.insert(id);
    // Every generated id must also be a valid path segment.
    EXPECT_NO_THROW(validateSegment(id));
  }
  // 2000 distinct ids, so no collisions appeared.
  EXPECT_EQ(ids.size(), 2000u);
  EXPECT_EQ(seen.size(), 62u);  // 40,000 draws: a missing character would mean a bias
}

}  // namespace
}  // namespace quillmere::store::testing
