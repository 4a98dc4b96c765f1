// Small readers of the loosely typed data the interface hands to the AI
// operations, and the shared helpers of the operations (failure reports,
// user-facing errors).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quillmere::ai {

// The member `key` when it is text, else "".
std::string textOf(const store::Value& record, std::string_view key);
// The member `key` as text: text as is, a number written out, else "".
std::string textOrNumber(const store::Value& record, std::string_view key);
// The text elements of the list member `key`.
std::vector<std::string> textList(const store::Value& record, std::string_view key);
// A number member, or `fallback`.
double numberOf(const store::Value& record, std::string_view key, double fallback = 0);

// A number as the interface writes it: "3", "2.5".
std::string formatNumber(double number);

std::string join(const std::vector<std::string>& parts, std::string_view separator);

// Logs a caught failure of the AI operation `function` under the tag "ai:";
// the context, when given, is cut to a few hundred characters.
void reportError(std::string_view function, std::string_view message,
                 std::string_view context = {});

// The start of `text` up to `count` characters, counted as the interface
// counts them (UTF-16 code units), never cutting inside a character.
std::string firstCharacters(std::string_view text, std::size_t count);
// The length of `text` in the same units.
std::size_t characterCount(std::string_view text);

}  // namespace quillmere::ai
