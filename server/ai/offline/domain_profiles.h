// What the offline analyst knows about domains: the words that reveal each
// Domain in an idea's text, and per family of domains the templates its
// report draws on (tools, MVP stack, features, risks, domain details).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quillmere::ai::offline {

enum class Family { kTech, kHealth, kMusic, kVideo, kBusiness, kSocial, kGeneral };

struct FamilyTemplate {
  std::string_view core_tools;
  std::string_view tech_stack;
  std::vector<std::pair<std::string_view, std::string_view>> features;  // name, description
  std::vector<std::string_view> risks;
  std::string_view opportunity;
  std::string_view threat;
  std::string_view scaling;
  int scalability;  // the rubric's base scalability score
  std::vector<std::string_view> skills;
  std::vector<std::pair<std::string_view, std::string_view>> tools;  // tool, category
};

// 1 to 3 Domain values, the most evident first: words of the idea's text
// matched against each domain's vocabulary, the domains the idea names in
// `skillsRequired` counting double.
std::vector<std::string> detectDomains(const store::Value& idea);

Family familyOf(std::string_view domain);
const FamilyTemplate& familyTemplate(Family family);

// The domain-specific blueprint details of the families among `domains`.
store::Value domainSpecificDetails(const std::vector<std::string>& domains);

}  // namespace quillmere::ai::offline
