#pragma once

#include <string>

namespace testing_support {

/// The date line (1-based `dateLine`) of a report replaced by "DATE", so that whole texts
/// compare.
inline std::string WithoutDate(const std::string& text, int dateLine) {
    std::size_t start = 0;
    for (int line = 1; line < dateLine; ++line) {
        start = text.find("\r\n", start) + 2;
    }
    const std::size_t end = text.find("\r\n", start);
    return text.substr(0, start) + "DATE" + text.substr(end);
}

} // namespace testing_support
