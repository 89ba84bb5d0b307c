#pragma once

#include <optional>
#include <string_view>

/// The text as a decimal integer: an optional sign and at least one digit, nothing else (no
/// blanks). Empty when the text is not such a number or does not fit a long.
std::optional<long> ParseDecimal(std::string_view text);
