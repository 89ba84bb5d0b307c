#include "engine/CommaText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(std::string_view line) {
    engine::TFieldList fields;
    engine::SplitCommaText(line, fields);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < fields.Count(); ++i) {
        out.emplace_back(fields.At(i));
    }
    return out;
}

struct SplitCase {
    std::string line;
    std::vector<std::string> fields;
};

TEST(CommaText, SplitsByTheCommaTextRules) {
    const std::vector<SplitCase> cases = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"a,b,", {"a", "b"}},         // a comma at the very end adds nothing
        {"a,b,\"\"", {"a", "b", ""}}, // a quoted empty field does
        {",a", {"", "a"}},
        {"\"x, y\",z", {"x, y", "z"}}, // quoted comma stays in the field
        {"10 K,R", {"10", "K", "R"}},  // unquoted blank splits the field
        {"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
        {"  \t a , b ", {"a", "b"}}, // blanks around fields are skipped
        {"\" a \",b", {" a ", "b"}}, // quoted blanks are kept
        {"\"open, never closed", {"open, never closed"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"", {}},
        {"   ", {}},
        {"\"\xb5\xe2\x88\x92\",\xff", {"\xb5\xe2\x88\x92", "\xff"}}, // 8-bit bytes pass through
        {std::string("a\0b,c", 5), {"a", "b", "c"}},                 // NUL acts as a blank
        {std::string("\"a\0b\"", 5), {std::string("a\0b", 3)}},
        {"a\rb", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Split(c.line), c.fields);
    }
}

TEST(CommaText, ReusedFieldListStartsEmptyAfterClear) {
    engine::TFieldList fields;
    engine::SplitCommaText("a,b,c", fields);
    fields.Clear();
    engine::SplitCommaText("\"x\"", fields);
    ASSERT_EQ(fields.Count(), 1u);
    EXPECT_EQ(fields.At(0), "x");
    EXPECT_THROW(fields.At(1), std::out_of_range);
}

} // namespace
