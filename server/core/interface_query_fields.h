// The fields the interface's queries filter on with "==" or "in" and order
// by (web/src/core/services, the dashboard, the idea page, notifications,
// people search): the only ones clients' reads may build store indexes over
// unless the configuration adds more (store.index_fields).
#pragma once

#include <set>
#include <string>

namespace quillmere::core {

std::set<std::string, std::less<>> interfaceQueryFields();

}  // namespace quillmere::core
