// Plain text analysis for the offline analyst: word tokens, sentences,
// TF-IDF cosine similarity and extractive summaries. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere::ai::offline {

// Lower-case ASCII words of two or more letters or digits, without common
// English stop words; non-ASCII letters are kept inside words.
std::vector<std::string> words(std::string_view text);

// Sentences: split after ".", "!", "?" or a line break; trimmed, non-empty.
std::vector<std::string> sentences(std::string_view text);

// The cosine similarity (0..1) between the first document and each of the
// others, with TF-IDF weights computed over all of them.
std::vector<double> tfidfCosine(const std::vector<std::string>& documents);

// The terms the first two token lists share that carry the most weight, at
// most `limit`.
std::vector<std::string> sharedTerms(std::string_view a, std::string_view b, std::size_t limit);

// Up to `count` sentences of `text`, the ones whose words are most frequent
// in the whole text, in their original order.
std::string extractiveSummary(std::string_view text, std::size_t count);

// Whether the lower-cased text contains any of the words (as whole tokens).
bool mentionsAny(const std::vector<std::string>& tokens,
                 std::initializer_list<std::string_view> any);

}  // namespace quillmere::ai::offline
