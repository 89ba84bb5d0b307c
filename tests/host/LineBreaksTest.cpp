/*
 * Tests LineBreaks::TakeLine, which the Lines helper calls repeatedly to take lines from the front
 * of a text until it returns false. LF, CR LF and a lone CR each end a line, and a final line
 * break adds no empty line. NUL and 8-bit bytes stay inside the line.
 */
#include "host/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line; LineBreaks::TakeLine(text, line);) {
        lines.emplace_back(line);
    }
    return lines;
}

struct LinesCase {
    std::string text;
    std::vector<std::string> lines;
};

TEST(LineBreaks, LfCrLfAndALoneCrEachEndALine) {
    const std::string longLine(40, 'x'); // past the 16-byte blocks of the search
    // LF followed by CR is two breaks with an empty line between them, unlike CR LF, which is one
    // break.
    const std::vector<LinesCase> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {longLine + "\r\n" + longLine + "\r", {longLine, longLine}},
        {std::string("\xb5\x00z\r\n", 5), {std::string("\xb5\x00z", 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Lines(c.text), c.lines);
    }
}

} // namespace
