#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The host's stateless string helpers. They work on short strings: texts of at most
/// 255 eight-bit characters; a longer result is cut to its first 255 characters.
namespace Rt_util {

/// The longest text a short string holds.
inline constexpr std::size_t kShortStringMax = 255;

/// The text cut to its first 255 characters.
std::string ShortString(std::string_view text);

/// The text without leading and trailing blanks and control characters (codes 0 to 32).
std::string Trim(std::string_view text);

/// The text followed by blanks up to `count` characters; a longer text is returned whole.
std::string PadRight(std::string_view text, std::uint8_t count);

/// Blanks followed by the text up to `count` characters; a longer text is returned whole.
std::string PadLeft(std::string_view text, std::uint8_t count);

/// How `StringsEqual` compares.
enum class TMatchKind { Exact, IgnoreCase };

/// The text with the ASCII letters a-z in upper case; every other byte unchanged, whatever
/// the process locale.
std::string UpperCase(std::string_view text);

/// True when both texts are equal: exactly (same length, same bytes) or with ASCII letters
/// folded.
bool StringsEqual(std::string_view a, std::string_view b, TMatchKind kind = TMatchKind::Exact);

/// True when both names denote the same document: document names are compared without
/// regard to the case of ASCII letters.
bool SameFileName(std::string_view a, std::string_view b);

/// The name with its extension replaced by `extension` (given without a dot); an empty
/// extension removes the extension and its dot. The extension is what follows the last dot
/// after the last folder delimiter ("\", "/" or ":").
std::string ForceFileNameExtension(std::string_view name, std::string_view extension);

/// The zero-terminated text as a short string; a null pointer gives the empty text.
std::string ConvertPCharToString(const char* text);

/// Natural order of designators: negative when `a` comes first, 0 when both are the same
/// text, positive when `b` comes first. Each text is read as runs of digits and runs of
/// other characters; runs compare from the left, digit runs by value (on equal value the
/// shorter run first), other runs without regard to ASCII case, a digit run before another
/// run. When all compared runs agree, fewer runs come first, then plain byte order decides.
/// So R2 < R10 < R10A, U1A < U1B < U2 and C1 < c2 < C3.
int SortedListBoxCompare(std::string_view a, std::string_view b);

} // namespace Rt_util
