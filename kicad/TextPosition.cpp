/*
 * Turns a byte offset into a 1-based line and column by counting the line ends before it.
 */
#include "kicad/TextPosition.h"

#include <algorithm>

namespace kicad {

std::string DescribePosition(std::string_view text, std::size_t offset, std::string_view fileName) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        // A CR counts only when no LF follows it, so CR LF ends one line, at the LF.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    return std::string(fileName) + ", line " + std::to_string(line) + ", column " +
           std::to_string(offset - lineStart + 1);
}

} // namespace kicad
