// The desktop program's fixed settings.
#pragma once

#include <string_view>

namespace quillmere::shell {

inline constexpr std::string_view kProductName = "Quillmere";
inline constexpr std::string_view kVersion = "0.1.0";
inline constexpr std::string_view kApplicationId = "com.quillmere.app";
inline constexpr std::string_view kWindowLabel = "main";
// The window title follows kProductName, so renaming the product retitles the window as well.
inline constexpr std::string_view kWindowTitle = kProductName;
inline constexpr int kInitialWidth = 800;
inline constexpr int kInitialHeight = 600;

}  // namespace quillmere::shell
