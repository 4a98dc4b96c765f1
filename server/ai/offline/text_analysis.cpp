/*
 * Turns free text into lower-case word tokens and sentences, and builds three measures on them.
 * The first is the TF-IDF cosine similarity of one text against others. The second is the terms
 * two texts share, ranked by length times count. The third is an extractive summary that picks the
 * sentences with the most frequent words. Every function tokenises through words(), so the same
 * lower-casing and stop-word filter apply throughout, and the only shared state is the read-only
 * stop-word set.
 */
#include "ai/offline/text_analysis.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace quillmere::ai::offline {
namespace {

// Built once on first call; the views point at string literals, so they stay valid for the
// program's lifetime and a std::string token can be looked up directly.
const std::unordered_set<std::string_view>& stopWords() {
  static const std::unordered_set<std::string_view> words = {
      "a",     "an",    "and",  "are",   "as",    "at",     "be",    "by",    "can",   "for",
      "from",  "has",   "have", "in",    "into",  "is",     "it",    "its",   "of",    "on",
      "or",    "that",  "the",  "their", "them",  "they",   "this",  "to",    "was",   "we",
      "will",  "with",  "our",  "your",  "you",   "who",    "which", "what",  "when",  "where",
      "how",   "all",   "any",  "more",  "most",  "other",  "some",  "such",  "than",  "then",
      "these", "those", "so",   "not",   "no",    "but",    "if",    "do",    "does",  "also",
      "use",   "using", "used", "each",  "via",   "per",    "i",     "my",    "me",    "us",
      "been",  "being", "were", "would", "could", "should", "may",   "might", "about", "over",
  };
  return words;
}

std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    // Tokens shorter than two characters are dropped, so single letters and digits never appear;
    // the stop-word check runs on the already lower-cased token.
    if (current.size() >= 2 && !stopWords().contains(current)) out.push_back(current);
    current.clear();
  };
  for (char raw : text) {
    auto c = static_cast<unsigned char>(raw);
    // Bytes of 0x80 and above count as word characters, so multi-byte UTF-8 letters stay inside a
    // word instead of splitting it; any other punctuation or space ends the token.
    if (std::isalnum(c) || c >= 0x80) {
      current += static_cast<char>(std::tolower(c));
    } else {
      flush();
    }
  }
  flush();
  return out;
}

std::vector<std::string> sentences(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A period, ! or ? ends a sentence only when followed by a space, line break or the end of
    // text, so "3.5" stays whole, while every line break ends one.
    bool end = c == '\n' || ((c == '.' || c == '!' || c == '?') &&
                             (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\n'));
    if (end) {
      auto sentence = trim(text.substr(start, i + 1 - start));
      if (!sentence.empty() && sentence != ".") out.push_back(sentence);
      start = i + 1;
    }
  }
  // Text after the last terminator, such as a final sentence without a period, becomes the last
  // sentence.
  auto rest = trim(text.substr(std::min(start, text.size())));
  if (!rest.empty()) out.push_back(rest);
  return out;
}

std::vector<double> tfidfCosine(const std::vector<std::string>& documents) {
  std::vector<std::unordered_map<std::string, double>> counts;
  std::unordered_map<std::string, int> document_frequency;
  for (const auto& document : documents) {
    std::unordered_map<std::string, double> count;
    for (auto& word : words(document)) count[word] += 1;
    for (const auto& [word, n] : count) document_frequency[word] += 1;
    counts.push_back(std::move(count));
  }
  const double n = static_cast<double>(documents.size());
  // Smoothed idf keeps terms present everywhere slightly positive, so two
  // identical texts still compare as identical when they are the only ones.
  auto weigh = [&](const std::unordered_map<std::string, double>& count) {
    std::unordered_map<std::string, double> vector;
    for (const auto& [word, tf] : count) {
      // With two documents, a word in both gets log(3/3)+1 = 1 and a word in only one gets
      // log(3/2)+1 ≈ 1.41; term frequency is damped, so a word seen 3 times weighs 1+ln 3 ≈ 2.10
      // times its idf.
      double idf = std::log((1 + n) / (1 + document_frequency[word])) + 1;
      vector[word] = (1 + std::log(tf)) * idf;
    }
    return vector;
  };
  std::vector<double> out;
  // There is one score per document after the first, so empty or single-document input yields an
  // empty vector.
  if (documents.empty()) return out;
  auto first = weigh(counts.front());
  double first_norm = 0;
  for (const auto& [word, w] : first) first_norm += w * w;
  for (std::size_t i = 1; i < counts.size(); ++i) {
    auto other = weigh(counts[i]);
    double dot = 0, norm = 0;
    for (const auto& [word, w] : other) {
      norm += w * w;
      auto found = first.find(word);
      if (found != first.end()) dot += w * found->second;
    }
    // A side with no tokens, only stop words or punctuation, has zero norm and scores 0 instead of
    // dividing by zero.
    out.push_back(first_norm > 0 && norm > 0 ? dot / std::sqrt(first_norm * norm) : 0.0);
  }
  return out;
}

std::vector<std::string> sharedTerms(std::string_view a, std::string_view b, std::size_t limit) {
  std::map<std::string, int> in_a;
  for (auto& word : words(a)) in_a[word] += 1;
  std::map<std::string, int> shared;
  for (auto& word : words(b)) {
    auto found = in_a.find(word);
    if (found != in_a.end()) shared[word] = found->second;
  }
  std::vector<std::pair<std::string, int>> ranked(shared.begin(), shared.end());
  // Ranked by length times the count in a, so "data" three times (12) beats "platform" once (8);
  // the stable sort keeps ties in the map's alphabetical order.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) {
    return x.first.size() * x.second > y.first.size() * y.second;
  });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < ranked.size() && i < limit; ++i) out.push_back(ranked[i].first);
  return out;
}

std::string extractiveSummary(std::string_view text, std::size_t count) {
  auto all = sentences(text);
  if (all.size() <= count) {
    std::string out;
    for (const auto& s : all) out += (out.empty() ? "" : " ") + s;
    return out;
  }
  std::unordered_map<std::string, double> frequency;
  for (auto& word : words(text)) frequency[word] += 1;
  std::vector<std::pair<double, std::size_t>> scored;
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto tokens = words(all[i]);
    double score = 0;
    for (auto& token : tokens) score += frequency[token];
    // Dividing by the square root of the token count lets long sentences win only partly on
    // length: 4 tokens whose frequencies sum to 10 score 10/2 = 5.
    if (!tokens.empty()) score /= std::sqrt(static_cast<double>(tokens.size()));
    if (i == 0) score *= 1.2;  // the opening sentence usually states the subject
    scored.emplace_back(score, i);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  std::set<std::size_t> chosen;
  // The set orders the chosen indices ascending, so the summary keeps the sentences' original
  // order rather than their rank order.
  for (std::size_t i = 0; i < count; ++i) chosen.insert(scored[i].second);
  std::string out;
  for (auto index : chosen) out += (out.empty() ? "" : " ") + all[index];
  return out;
}

bool mentionsAny(const std::vector<std::string>& tokens,
                 std::initializer_list<std::string_view> any) {
  for (const auto& token : tokens) {
    for (auto word : any) {
      // Exact whole-token comparison, so the tokens must already be lower-cased; when they come
      // from words(), a listed stop word or single letter can never match.
      if (token == word) return true;
    }
  }
  return false;
}

}  // namespace quillmere::ai::offline
