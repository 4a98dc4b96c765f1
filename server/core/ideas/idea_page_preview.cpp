#include "core/ideas/idea_page_preview.h"

#include "core/ideas/idea_access.h"
#include "core/ops_support/access.h"
#include "core/utf8_text.h"

namespace quillmere::core {
namespace {

using ops_support::textField;

// Link previews show a line or two; longer summaries are cut at a character.
constexpr std::size_t kMaxDescription = 300;

// The idea id of "/idea/{id}/public-square" (a trailing "/" allowed), or empty.
std::string_view squareIdeaId(std::string_view path) {
  constexpr std::string_view kPrefix = "/idea/";
  constexpr std::string_view kSuffix = "/public-square";
  if (path.ends_with('/')) path.remove_suffix(1);
  if (!path.starts_with(kPrefix) || !path.ends_with(kSuffix)) return {};
  auto id = path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size());
  return id.find('/') == std::string_view::npos ? id : std::string_view{};
}

std::string collapseSpaces(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

std::optional<platform::PagePreview> publicSquarePreview(store::Store& store,
                                                         std::string_view path) {
  auto idea_id = squareIdeaId(path);
  if (idea_id.empty()) return std::nullopt;
  auto idea = findIdea(store, idea_id);
  // What a signed-out visitor may read, and never a confidential idea even if
  // its visibility were left public.
  if (!idea || !maySeeIdea(api::Caller{}, idea->data)) return std::nullopt;
  if (const auto* confidential = idea->data.find("isConfidential");
      confidential && confidential->type() == store::Value::Type::kBool &&
      confidential->boolean()) {
    return std::nullopt;
  }

  auto title = collapseSpaces(textField(idea->data, "title"));
  if (title.empty()) title = "Untitled Idea";
  std::string summary;
  if (const auto* report = idea->data.find("aiReport"); report && report->isMap()) {
    summary = collapseSpaces(textField(*report, "summary"));
  }
  if (summary.empty()) summary = collapseSpaces(textField(idea->data, "overview"));
  if (characterCount(summary) > kMaxDescription) {
    summary = firstCharacters(summary, kMaxDescription - 1) + "\u2026";
  }
  return platform::PagePreview{.title = title + " \u2013 Public Square | Quillmere",
                               .description = summary};
}

}  // namespace quillmere::core
