#pragma once

#include <string>
#include <string_view>

namespace kicad {

/// The value of a string token whose text (between its quotes) is `raw`: `\"` stands for a
/// double quote, `\\` for a backslash and `\n` for a line feed. Any other backslash pair
/// stays as written, both bytes; every other byte passes through unchanged.
std::string UnescapeSexprString(std::string_view raw);

} // namespace kicad
