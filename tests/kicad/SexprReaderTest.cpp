/*
 * Checks the KiCad s-expression reader, string unescaping and position text on small inputs.
 * Tokens drives TSexprReader::Next until the End token and renders each token with its byte
 * offset, so one string comparison pins down kind, text and position at once. FailureOf runs the
 * same loop and returns the TInputError message instead. Errors are expected as file name, line
 * and column, where columns count bytes and the reported spot is the innermost open list or the
 * unclosed quote. SkipList is checked through Depth, the number of lists still open.
 */
#include "kicad/SexprReader.h"
#include "host/InputError.h"
#include "kicad/SexprString.h"
#include "kicad/TextPosition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kicad::TSexprReader;
using kicad::TSexprTokenKind;

// Every token as "(", ")", "S:text", "Q:text" (strings as written) or "$" for the end,
// each with its offset.
std::vector<std::string> Tokens(std::string_view text) {
    TSexprReader reader(text, "t.kicad_sch");
    std::vector<std::string> tokens;
    while (true) {
        // Next is called until it yields End, which is recorded too, so every result ends with
        // "$@" and the input length.
        const kicad::TSexprToken token = reader.Next();
        std::string shown;
        switch (token.kind) {
        case TSexprTokenKind::Open:
            shown = "(";
            break;
        case TSexprTokenKind::Close:
            shown = ")";
            break;
        case TSexprTokenKind::Symbol:
            shown = "S:" + std::string(token.text);
            break;
        case TSexprTokenKind::String:
            shown = "Q:" + std::string(token.text);
            break;
        case TSexprTokenKind::End:
            shown = "$";
            break;
        }
        // Offsets are byte positions in the input; for a string token the offset is that of its
        // opening quote.
        tokens.push_back(shown + "@" + std::to_string(token.offset));
        if (token.kind == TSexprTokenKind::End) {
            return tokens;
        }
    }
}

std::string FailureOf(std::string_view text) {
    try {
        Tokens(text);
    } catch (const TInputError& e) {
        return e.what();
    }
    return "no failure";
}

TEST(SexprReader, SplitsTokens) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    // Trace of the second case: '(' at 0, 'a' at 1, '1.5' from 3 to 5, the quote at 7, its closing
    // quote at 11, ')' at 12 and the end at 13. In the third case a closing quote ends the string
    // and the 'd' right after it starts a symbol at 11 with no blank between.
    const std::vector<Case> cases = {
        {"", {"$@0"}},
        {"(a 1.5 \"b c\")", {"(@0", "S:a@1", "S:1.5@3", "Q:b c@7", ")@12", "$@13"}},
        // Blanks and control characters separate; parentheses and quotes end a symbol.
        {"(a\t\r\n(b)\"c\"d)",
         {"(@0", "S:a@1", "(@5", "S:b@6", ")@7", "Q:c@8", "S:d@11", ")@12", "$@13"}},
        // An escaped quote or backslash does not end the string; the text stays as written.
        {R"(("a\"b\\" "(") x)", {"(@0", "Q:a\\\"b\\\\@1", "Q:(@10", ")@13", "S:x@15", "$@16"}},
        {"\"\"", {"Q:@0", "$@2"}},
        // A byte-order mark at the start is no token; bytes above 127 belong to symbols.
        {"\xEF\xBB\xBF(\xC2\xB5)", {"(@3", "S:\xC2\xB5@4", ")@6", "$@7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(SexprReader, FaultsOfFormNameLineAndColumn) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"(a\n  (b)))", "t.kicad_sch, line 2, column 7: this ')' closes no '('"},
        {"(a\r\n (b\n  (c)",
         "t.kicad_sch, line 2, column 2: the file ends before the list that starts here is "
         "closed (a ')' is missing)"},
        {"(a \")\" (b \"x)\n",
         "t.kicad_sch, line 1, column 11: this string is never closed (a '\"' is missing)"},
        // A backslash at the end escapes nothing that could close the string.
        {"(a \"x\\\"", "t.kicad_sch, line 1, column 4: this string is never closed (a '\"' is "
                       "missing)"},
        {"\xEF\xBB\xBF(", "t.kicad_sch, line 1, column 4: the file ends before the list that "
                          "starts here is closed (a ')' is missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FailureOf(c.text), c.message);
    }
}

TEST(SexprReader, SkipsTheRestOfTheInnermostList) {
    // After '(', 'a', '(' and 'b' the reader is two lists deep; the first SkipList consumes the
    // string, the list (c), d and the ')' closing b, leaving depth 1, and the second consumes e
    // and the outer ')'.
    TSexprReader reader("(a (b \")\" (c) d) e) (f)", "t");
    reader.Next();
    reader.Next();
    EXPECT_EQ(reader.Next().kind, TSexprTokenKind::Open);
    reader.Next();
    reader.SkipList();
    EXPECT_EQ(reader.Depth(), 1u);
    EXPECT_EQ(reader.Next().text, "e");
    reader.SkipList();
    EXPECT_EQ(reader.Depth(), 0u);
    EXPECT_EQ(reader.Next().kind, TSexprTokenKind::Open);
    EXPECT_EQ(reader.Next().text, "f");

    // SkipList on a list the input never closes fails with TInputError rather than stopping
    // quietly at the end.
    TSexprReader open("(a (b c", "t");
    open.Next();
    open.Next();
    open.Next();
    EXPECT_THROW(open.SkipList(), TInputError);
}

TEST(SexprString, UnescapesQuoteBackslashAndLineFeedOnly) {
    // Only an escaped quote, an escaped backslash and backslash-n are decoded; an escaped
    // backslash followed by n stays a backslash and an n, other escapes and a final lone backslash
    // stay as written, and bytes above 127 pass through.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},     {R"(a\"b)", "a\"b"},
        {R"(a\\b)", "a\\b"},    {R"(a\nb)", "a\nb"},
        {R"(\\n)", "\\n"},      {R"(\t\r\x41)", R"(\t\r\x41)"},
        {R"(end\)", R"(end\)"}, {"\xC2\xB5\\\"", "\xC2\xB5\""},
    };
    for (const auto& [raw, value] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(kicad::UnescapeSexprString(raw), value);
    }
}

TEST(TextPosition, CountsEveryKindOfLineEnd) {
    // A 12-byte text with a line feed at 2, CR LF at 5 and 6 and a lone CR at 9: CR LF counts as
    // one line end and a lone CR as another, and offset 99, beyond the end, is reported as the end
    // of the last line, column 3.
    const std::string text = "ab\ncd\r\nef\rgh";
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "line 1, column 1"},  {2, "line 1, column 3"}, {3, "line 2, column 1"},
        {5, "line 2, column 3"},  {7, "line 3, column 1"}, {10, "line 4, column 1"},
        {99, "line 4, column 3"},
    };
    for (const auto& [offset, where] : cases) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(kicad::DescribePosition(text, offset, "f"), "f, " + where);
    }
}

} // namespace
