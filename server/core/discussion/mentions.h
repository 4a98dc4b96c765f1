// Mentions in team chat text: "@" followed by a token (up to whitespace, the
// next "@" or . , ! ? ; :), matched case-insensitively against the team's
// members by display name, first name, name without spaces or username. The
// interface highlights mentions by the same rules.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere::core::discussion {

struct MentionCandidate {
  std::string id;
  std::string displayName;
  std::string username;
};

// The non-empty tokens of `text`, in order.
std::vector<std::string> mentionTokens(std::string_view text);

// The first member matching `token`; nullptr when none does.
const MentionCandidate* matchMention(std::string_view token,
                                     const std::vector<MentionCandidate>& members);

}  // namespace quillmere::core::discussion
