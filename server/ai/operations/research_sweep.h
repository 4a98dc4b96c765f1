// runResearchSweep: a web-searching research pass whose answer lines become
// findings (library entries). Not cached, not shared; raises the provider's
// own error unchanged.
#pragma once

#include <string>

#include "platform/store/value.h"

namespace quillmere::ai {

struct AiCall;

std::string researchSweepPrompt(const store::Value& idea);
// The findings of an answer, in answer order (lines that fail the filter or
// the field checks are dropped).
store::Value parseResearchFindings(const std::string& text);
store::Value runResearchSweep(const AiCall& call, const store::Value& idea);

}  // namespace quillmere::ai
