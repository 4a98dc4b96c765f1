// The generated avatar address: the seed's UTF-16 sum picks the emoji and the
// colour.
#include "core/profiles/generated_avatar.h"

#include <gtest/gtest.h>

#include "core/utf8_text.h"

namespace quillmere::core {
namespace {

TEST(GeneratedAvatar, ExactAddresses) {
  struct Case {
    const char* seed;
    const char* base;
    const char* expected;
  };
  const Case cases[] = {
      // a@b.c: 97 + 64 + 98 + 46 + 99 = 404; 404 % 15 = 14 (school), 404 % 5 = 4.
      {"a@b.c", "https://avatars.example.org/",
       "https://avatars.example.org/api/?name=%F0%9F%8F%AB&background=e9c46a&color=fff&size=120"
       "&bold=true&format=svg"},
      // b: 98; 98 % 15 = 8 (hammer and wrench with its presentation selector), 98 % 5 = 3.
      {"b", "",
       "/api/?name=%F0%9F%9B%A0%EF%B8%8F&background=f4a261&color=fff&size=120&bold=true"
       "&format=svg"},
      // U+1F600 counts as its two surrogates: 0xD83D + 0xDE00 = 112189; % 15 = 4 (gear), % 5 = 4.
      {"\U0001F600", "",
       "/api/?name=%E2%9A%99%EF%B8%8F&background=e9c46a&color=fff&size=120&bold=true&format=svg"},
      // Empty: sum 0, the first emoji and colour.
      {"", "", "/api/?name=%F0%9F%94%A8&background=264653&color=fff&size=120&bold=true&format=svg"},
  };
  for (const auto& [seed, base, expected] : cases) {
    EXPECT_EQ(generatedAvatarUrl(seed, base), expected) << seed;
  }
}

TEST(GeneratedAvatar, DependsOnlyOnTheSum) {
  EXPECT_EQ(generatedAvatarUrl("someone@example.org", ""),
            generatedAvatarUrl("someone@example.org", ""));
  // "ad" and "bc" both add up to 197.
  EXPECT_EQ(utf16UnitSum("ad"), utf16UnitSum("bc"));
  EXPECT_EQ(generatedAvatarUrl("ad", ""), generatedAvatarUrl("bc", ""));
  EXPECT_NE(generatedAvatarUrl("ad", ""), generatedAvatarUrl("ae", ""));
}

TEST(Utf8Text, SumsAndCutsByCharacter) {
  EXPECT_EQ(utf16UnitSum("\xC3\xA9"), 0xE9u);  // é
  EXPECT_EQ(utf16UnitSum("\xFF"), 0xFFFDu);    // a malformed byte reads as U+FFFD
  EXPECT_EQ(firstCharacters("\xC3\xA9t\xC3\xA9s", 3), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(percentDecode("a%20b+c%zz"), "a b c%zz");
}

}  // namespace
}  // namespace quillmere::core
