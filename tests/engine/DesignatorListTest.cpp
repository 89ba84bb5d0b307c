/*
 * Checks how TDesignatorList turns designators into report lines, either compacted into ranges
 * such as R1-R4 or listed one by one, broken to fit a width bound. Lines are pulled by repeated
 * calls that take a cursor and a width by reference. The cursor starts at 0, comes back at the
 * next designator still to place, and is -1 after the last. The width goes in as the bound and
 * comes back as the line's length. The cases cover shared examples, empty designators, the longest
 * designator that fits, out-of-range calls, coverage of every item across bounded lines, and
 * natural sorting.
 */
#include "engine/DesignatorList.h"

#include "support/DesignatorExamples.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::TDesignatorList;

// Lets a test write a designator list as one blank-separated string.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// The result of one extraction call: the line, then the cursor and the width as the call left
// them. operator<< makes gtest print a mismatch in the same form the cases are written in.
struct Step {
    std::string line;
    int cursor;
    int length;
    friend bool operator==(const Step&, const Step&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Step& s) {
        return os << "{\"" << s.line << "\", " << s.cursor << ", " << s.length << "}";
    }
};

// Extracts lines as the report writer does: from cursor 0 while the cursor is above 0.
std::vector<Step> ExtractAll(const TDesignatorList& list, int bound, bool compacted) {
    // Stops once the cursor comes back 0 or below. The 100-step cap ends the loop if the cursor
    // never stops advancing, such as when a designator cannot be placed and the cursor stays put.
    std::vector<Step> steps;
    int cursor = 0;
    do {
        // Reset on every call because each call overwrites it with the line's length.
        int width = bound;
        std::string line = compacted ? list.ExtractNextCompactedLine(cursor, width)
                                     : list.ExtractNextUnCompactedLine(cursor, width);
        steps.push_back({line, cursor, width});
    } while (cursor > 0 && steps.size() < 100);
    return steps;
}

struct ExtractCase {
    std::string designators;
    int bound;
    std::vector<Step> compacted;
    std::vector<Step> uncompacted;
};

// The whole list on one line, as an unbounded extraction gives it.
std::vector<Step> OneLine(std::string_view line) {
    // An unbounded extraction ends the list in one call, so the cursor comes back -1 and the width
    // equals the line's length.
    return {{std::string(line), -1, static_cast<int>(line.size())}};
}

// The shared examples get a bound of 100000 so that each of them fits on one line.
TEST(DesignatorList, ExtractsLinesAsInTheExamples) {
    std::vector<ExtractCase> cases;
    cases.reserve(std::size(testing_support::kDesignatorExamples));
    for (const auto& e : testing_support::kDesignatorExamples) {
        cases.push_back(
            {std::string(e.designators), 100000, OneLine(e.compacted), OneLine(e.uncompacted)});
    }
    // Beyond the examples: a range across a digit with a leading zero, and bounded lines.
    cases.insert(cases.end(),
                 {
                     {"R09 R10", 100000, {{"R09-R10", -1, 7}}, {{"R09, R10", -1, 8}}},
                     {"AB1 CD1 R8 R9 R10 R11",
                      16,
                      {{"AB1, CD1, R8-R9", 4, 15}, {"R10-R11", -1, 7}},
                      {{"AB1, CD1, R8", 3, 12}, {"R9, R10, R11", -1, 12}}},
                     {"R1 R2 R3 R4", 10, {{"R1-R4", -1, 5}}, {{"R1, R2", 2, 6}, {"R3, R4", -1, 6}}},
                     {"R7", 30, {{"R7", -1, 2}}, {{"R7", -1, 2}}},
                 });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designators + " / bound " + std::to_string(c.bound));
        // Worked bound: "AB1 CD1 R8 R9 R10 R11" at 16 breaks compacted after "AB1, CD1, R8-R9" (15
        // bytes, cursor 4 at R10), and uncompacted after "AB1, CD1, R8" (12 bytes, cursor 3 at
        // R9).
        const TDesignatorList list(Words(c.designators));
        EXPECT_EQ(ExtractAll(list, c.bound, true), c.compacted);
        EXPECT_EQ(ExtractAll(list, c.bound, false), c.uncompacted);
    }
}

// An empty designator takes its own place and separator but never becomes the end of a range. At a
// line break, the compacted form keeps the trailing ", " (as in "R1-R2, " of length 7) so that the
// next line starts with the empty entry.
TEST(DesignatorList, EmptyDesignatorIsPlacedButNeverJoinsARange) {
    struct Case {
        std::vector<std::string> designators;
        int bound;
        std::vector<Step> compacted;
        std::vector<Step> uncompacted;
    };
    const std::vector<Case> cases = {
        {{"R1", "", "R2", "R3"}, 100, OneLine("R1, , R2-R3"), OneLine("R1, , R2, R3")},
        // First on a line, it is still set apart from the next designator, so that the line
        // lists as many designators as it places.
        {{"", "R1", "R2"}, 100, OneLine(", R1-R2"), OneLine(", R1, R2")},
        {{"R1", "R2", "", "R3"},
         8,
         {{"R1-R2, ", 3, 7}, {"R3", -1, 2}},
         {{"R1, R2", 2, 6}, {", R3", -1, 4}}},
        {{""}, 100, OneLine(""), OneLine("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.designators) + " / bound " + std::to_string(c.bound));
        const TDesignatorList list(c.designators);
        EXPECT_EQ(ExtractAll(list, c.bound, true), c.compacted);
        EXPECT_EQ(ExtractAll(list, c.bound, false), c.uncompacted);
    }
}

// 27 characters fit a bound of 30, but 28 do not. The call then returns an empty line, leaves the
// cursor at 1 and reports width 0, so a caller looping on the cursor would make no progress.
TEST(DesignatorList, LongestDesignatorThatFitsTheTextCell) {
    for (const bool compacted : {true, false}) {
        SCOPED_TRACE(compacted);
        const TDesignatorList fits(std::vector<std::string>{std::string(27, 'X')});
        EXPECT_EQ(ExtractAll(fits, 30, compacted),
                  (std::vector<Step>{{std::string(27, 'X'), -1, 27}}));
        // One more character can never be placed: the cursor stays at it.
        const TDesignatorList tooLong(std::vector<std::string>{"R1", std::string(28, 'X')});
        int cursor = 1;
        int width = 30;
        const std::string line = compacted ? tooLong.ExtractNextCompactedLine(cursor, width)
                                           : tooLong.ExtractNextUnCompactedLine(cursor, width);
        EXPECT_EQ(line, "");
        EXPECT_EQ(cursor, 1);
        EXPECT_EQ(width, 0);
    }
}

struct BadCallCase {
    int cursor;
    int bound;
    int cursorAfter;
};

// Out-of-range cursors and bounds give an empty line and width 0. A negative cursor comes back
// unchanged; a cursor at or past the end (2 or 7 for two items) comes back -1, and so does any
// call with a bound of 0 or less.
TEST(DesignatorList, OutOfRangeCallsGiveAnEmptyLine) {
    const TDesignatorList list(std::vector<std::string>{"R1", "R2"});
    const std::vector<BadCallCase> cases = {{-1, 30, -1}, {-5, 30, -5}, {2, 30, -1},
                                            {7, 30, -1},  {0, 0, -1},   {1, -3, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cursor) + " / " + std::to_string(c.bound));
        for (const bool compacted : {true, false}) {
            int cursor = c.cursor;
            int width = c.bound;
            const std::string line = compacted ? list.ExtractNextCompactedLine(cursor, width)
                                               : list.ExtractNextUnCompactedLine(cursor, width);
            EXPECT_EQ(line, "");
            EXPECT_EQ(cursor, c.cursorAfter);
            EXPECT_EQ(width, 0);
        }
    }
}

// Because 61 is prime, i * 3 % 61 gives 60 distinct numbers out of order, with every seventh item
// a C. Uncompacted lines, each under 30 bytes and rejoined with ", ", must reproduce the items in
// input order.
TEST(DesignatorList, BoundedLinesTogetherListEveryDesignatorOnce) {
    std::vector<std::string> items;
    for (int i = 1; i <= 60; ++i) {
        items.push_back((i % 7 == 0 ? "C" : "R") + std::to_string(i * 3 % 61));
    }
    const TDesignatorList list(items);
    std::string joined;
    for (const auto& step : ExtractAll(list, 30, false)) {
        EXPECT_LT(step.line.size(), 30u);
        joined += (joined.empty() ? "" : ", ") + step.line;
    }
    std::string expected;
    for (const auto& d : items) {
        expected += (expected.empty() ? "" : ", ") + d;
    }
    EXPECT_EQ(joined, expected);
}

// Sorting compares the digits as numbers, so R9 comes before R10, and a letter suffix orders U1A
// before U1B. Compaction then joins consecutive numbers with one prefix, even just two of them
// (R1-R2), but never U1A with U1B.
TEST(DesignatorList, SortByDesignatorGivesNaturalOrderAndCompactsRanges) {
    TDesignatorList list(Words("R10 C2 R9 R1 C1 R2 U1B U1A R11 C3"));
    list.SortByDesignator();
    EXPECT_EQ(list.Items(), Words("C1 C2 C3 R1 R2 R9 R10 R11 U1A U1B"));
    int cursor = 0;
    int width = 100000;
    EXPECT_EQ(list.ExtractNextCompactedLine(cursor, width), "C1-C3, R1-R2, R9-R11, U1A, U1B");

    TDesignatorList one(Words("Z9"));
    one.SortByDesignator();
    EXPECT_EQ(one.Items(), Words("Z9"));
}

} // namespace
