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

namespace {

// Plain fields are scanned several bytes at a time: a stop must be found at every offset, and
// bytes just above the stops (33 "!", 8-bit bytes) must never end a field.
TEST(CommaText, PlainFieldsEndAtTheFirstStopWhereverItStands) {
    const std::string body = "A!\x80\xff"
                             "bcdefghijklmnopqrstu\xb5-";
    for (const char stop : {',', ' ', '\t', '\x01', '\x1f', '\0'}) {
        for (std::size_t at = 0; at <= body.size(); ++at) {
            std::string line = body;
            line.insert(at, 1, stop);
            line += ",z";
            SCOPED_TRACE(::testing::Message() << "stop " << int(stop) << " at " << at);
            const std::vector<std::string> fields = Split(line);
            std::vector<std::string> expected;
            if (at > 0) {
                expected.push_back(body.substr(0, at));
            }
            if (at < body.size()) {
                if (stop == ',' && at == 0) {
                    expected.push_back(""); // a leading comma gives an empty first field
                }
                expected.push_back(body.substr(at));
            } else if (stop == ',') {
                expected.push_back(""); // two commas in a row
            }
            expected.push_back("z");
            EXPECT_EQ(fields, expected);
        }
    }
}

} // namespace
