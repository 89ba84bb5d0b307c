/*
 * Pins down the string helpers: trimming, blank padding, ASCII upper-casing, and exact and
 * case-blind comparison. It also covers file-extension replacement, C-string conversion and the
 * natural order SortedListBoxCompare gives designators. Trim and ConvertPCharToString cap their
 * results at 255 characters.
 */
#include "host/Rt_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(Rt_util, TrimRemovesBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(Rt_util::Trim("  32 "), "32");
    EXPECT_EQ(Rt_util::Trim("\t\r\n x y \x01"), "x y");
    EXPECT_EQ(Rt_util::Trim("   "), "");
    // Results are capped at 255 characters: 300 characters in give 255 out.
    EXPECT_EQ(Rt_util::Trim(std::string(300, 'a')).size(), 255u);
}

TEST(Rt_util, PadsFillWithBlanksAndNeverCut) {
    EXPECT_EQ(Rt_util::PadRight("10K", 9), "10K      ");
    EXPECT_EQ(Rt_util::PadLeft("", 4), "    ");
    EXPECT_EQ(Rt_util::PadLeft("7", 3), "  7");
    // Padding only widens: a text longer than the width comes back whole.
    EXPECT_EQ(Rt_util::PadRight("ABCDEF", 3), "ABCDEF");
    EXPECT_EQ(Rt_util::PadRight("", 0), "");
}

TEST(Rt_util, UpperCaseFoldsAsciiLettersOnly) {
    EXPECT_EQ(Rt_util::UpperCase(" generateConsolidatedPartsList "),
              " GENERATECONSOLIDATEDPARTSLIST ");
    // Bytes above 127 and the punctuation just outside A-Z and a-z stay as they are, so only the
    // 26 ASCII letters fold.
    EXPECT_EQ(Rt_util::UpperCase("r1\xb5\xe9{}@[`"), "R1\xb5\xe9{}@[`");
}

TEST(Rt_util, StringsEqualAndSameFileName) {
    EXPECT_TRUE(Rt_util::StringsEqual("Sch", "Sch"));
    EXPECT_FALSE(Rt_util::StringsEqual("Sch", "SCH"));
    EXPECT_FALSE(Rt_util::StringsEqual("Sch", "Sch "));
    EXPECT_TRUE(Rt_util::StringsEqual("Sch", "sCH", Rt_util::TMatchKind::IgnoreCase));
    EXPECT_TRUE(Rt_util::SameFileName("Main.sch", "main.Sch"));
    EXPECT_FALSE(Rt_util::SameFileName("Main.sch", "Main.sc"));
}

struct ExtensionCase {
    const char* name;
    const char* extension;
    const char* expected;
};

TEST(Rt_util, ForceFileNameExtension) {
    // Only a dot after the last '/' or '\' starts an extension. An empty extension drops the old
    // one, and ".hidden" counts as all extension.
    const std::vector<ExtensionCase> cases = {
        {"main.sch", "TXT", "main.TXT"},
        {"Bom", "CSV", "Bom.CSV"},
        {"main.rev.sch", "", "main.rev"},
        {"main", "", "main"},
        {"a.b\\c", "csv", "a.b\\c.csv"},
        {"dir.x/name", "bom", "dir.x/name.bom"},
        {"VxParts1_main.csv", "tng", "VxParts1_main.tng"},
        {".hidden", "txt", ".txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.extension);
        EXPECT_EQ(Rt_util::ForceFileNameExtension(c.name, c.extension), c.expected);
    }
}

TEST(Rt_util, ConvertPCharToStringCutsToShortString) {
    EXPECT_EQ(Rt_util::ConvertPCharToString(nullptr), "");
    EXPECT_EQ(Rt_util::ConvertPCharToString("abc"), "abc");
    const std::string longText(400, 'x');
    EXPECT_EQ(Rt_util::ConvertPCharToString(longText.c_str()).size(), 255u);
}

struct OrderCase {
    const char* first;
    const char* second; // strictly after first
};

TEST(Rt_util, SortedListBoxCompareIsNaturalOrder) {
    // Digit runs compare by value, even past 64-bit range, and at equal value the shorter run
    // comes first (R1 before R01). Digits sort before letters. Letters compare without case, with
    // uppercase winning only a tie, and a prefix sorts first.
    const std::vector<OrderCase> cases = {
        {"R2", "R10"},     {"R10", "R10A"},
        {"U1A", "U1B"},    {"U1B", "U2"},
        {"C1", "c2"},      {"c2", "C3"},
        {"R1", "R01"},     {"R01", "R2"},
        {"R9", "R009"},    {"1", "A"},
        {"R", "R1"},       {"R1", "R1A"},
        {"C", "c"},        {"C1", "c1"},
        {"", "A"},         {"R99999999999999999998", "R99999999999999999999"},
        {"D1", "R1"},      {"Q1_1", "Q1_2"},
        {"R1.5", "R1.10"}, {"AB", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " < " + c.second);
        // Both directions are checked so the comparison is shown to be antisymmetric, which
        // std::sort in the next test relies on.
        EXPECT_LT(Rt_util::SortedListBoxCompare(c.first, c.second), 0);
        EXPECT_GT(Rt_util::SortedListBoxCompare(c.second, c.first), 0);
    }
    EXPECT_EQ(Rt_util::SortedListBoxCompare("R7", "R7"), 0);
}

TEST(Rt_util, SortedListBoxCompareSortsADesignatorMix) {
    std::vector<std::string> items = {"R10", "C3", "U2", "R2", "c2", "R10A", "U1B", "C1", "U1A"};
    std::sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return Rt_util::SortedListBoxCompare(a, b) < 0;
    });
    EXPECT_EQ(items, (std::vector<std::string>{"C1", "c2", "C3", "R2", "R10", "R10A", "U1A", "U1B",
                                               "U2"}));
}

} // namespace
