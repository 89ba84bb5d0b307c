/*
 * Decodes the escapes in a string token's raw text, copying the runs between backslashes and
 * translating each backslash pair.
 */
#include "kicad/SexprString.h"

namespace kicad {

std::string UnescapeSexprString(std::string_view raw) {
    std::size_t backslash = raw.find('\\');
    if (backslash == std::string_view::npos) {
        // With no backslash, the raw text is already the value.
        return std::string(raw);
    }
    std::string value;
    value.reserve(raw.size());
    std::size_t done = 0;
    // A backslash as the last byte has nothing after it: the loop stops, and the final append
    // keeps it as written.
    while (backslash != std::string_view::npos && backslash + 1 < raw.size()) {
        value.append(raw, done, backslash - done);
        const char escaped = raw[backslash + 1];
        if (escaped == '"' || escaped == '\\') {
            value += escaped;
        } else if (escaped == 'n') {
            value += '\n';
        } else {
            value.append(raw, backslash, 2);
        }
        done = backslash + 2;
        backslash = raw.find('\\', done);
    }
    value.append(raw, done);
    return value;
}

} // namespace kicad
