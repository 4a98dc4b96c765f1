// ISO-8601 texts in UTC with milliseconds ("2026-01-31T09:05:00.123Z"), the
// stored form of times the records keep as text.
#pragma once

#include <string>

#include "platform/store/value.h"

namespace quillmere::core::ops_support {

std::string isoText(store::Timestamp time);
std::string isoNow();

}  // namespace quillmere::core::ops_support
