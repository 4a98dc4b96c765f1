#include "read_rules.h"

namespace quillmere::core {

void addReadRules(live::ReadRules& rules) { rules.add("ideas", ideasReadRule()); }

}  // namespace quillmere::core
