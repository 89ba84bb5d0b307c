#include "settings/DecimalNumber.h"

#include <charconv>

std::optional<long> ParseDecimal(std::string_view text) {
    // from_chars takes a minus sign but not a plus sign; both are a number's sign here.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    long value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}
