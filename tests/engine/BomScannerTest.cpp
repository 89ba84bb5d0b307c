/*
 * Feeds ScanBom lines from an in-memory queue instead of a file and checks what it makes of them.
 * A header plus matching component lines fill a parts table with one row per group. The first bad
 * line stops the scan with a TBomScanError that carries that line's 1-based number and a reason in
 * what(). A std::bad_alloc thrown while reading becomes the same error, naming the line being
 * read.
 */
#include "engine/BomScanner.h"

#include "support/BomText.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Hands out the given lines front first, then returns false from then on, so a scanner sees the
// same sequence a file would give.
class ListSource : public engine::ILineSource {
public:
    explicit ListSource(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {}
    bool ReadLine(std::string& line) override {
        // Cleared before the empty check, so a false return always leaves the line empty.
        line.clear();
        if (lines_.empty()) {
            return false;
        }
        line = lines_.front();
        lines_.pop_front();
        return true;
    }

private:
    std::deque<std::string> lines_;
};

TEST(BomScanner, ReadsEveryLineIntoTheTable) {
    ListSource source({testing_support::HeaderLine(), testing_support::ComponentLine("R1", "1k"),
                       testing_support::ComponentLine("R2", "1k")});
    engine::TPartsTable table;
    engine::ScanBom(source, table);
    // R1 and R2 share the value 1k, so they form one group: a header row plus a single data row
    // whose quantity is 2.
    ASSERT_EQ(table.RowCount(), 2u);
    EXPECT_EQ(table.Text(engine::kQuantityColumn, 1), "2");
}

// One input that must fail: the lines given to the scanner, the expected 1-based number of the
// failing line, and a piece of text that what() must contain.
struct FailureCase {
    std::vector<std::string> lines;
    std::size_t failingLine;
    const char* reasonPart;
};

TEST(BomScanner, FirstBadLineEndsTheScanAndIsNamed) {
    const std::string header = testing_support::HeaderLine();
    std::string headerAgain = header;
    // Puts a designator in place of the header's opening bytes and keeps the other header names,
    // so a header name stands where a quantity is expected.
    headerAgain.replace(0, 12, "\"R5\"");
    const std::vector<FailureCase> cases = {
        {{header, testing_support::ComponentLine("R1", "1k"), "R2,1k,,"}, 3, "has 3 fields"},
        {{header, "", testing_support::ComponentLine("R1", "1k")}, 2, "has 0 fields"},
        {{header, headerAgain}, 2, "\"Qty\" is not a quantity"},
        {{header, "R1"}, 2, "the line has 1 field;"},
        {{"Designator"}, 1, "the line has 1 field;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingLine);
        ListSource source(c.lines);
        engine::TPartsTable table;
        try {
            engine::ScanBom(source, table);
            FAIL() << "no error";
        } catch (const engine::TBomScanError& e) {
            EXPECT_EQ(e.LineNumber(), c.failingLine);
            EXPECT_NE(std::string(e.what()).find(c.reasonPart), std::string::npos) << e.what();
        }
    }
}

// Memory runs out on input that is no bill of materials (one endless line): the failure must
// name the line like any other, not escape as a bare std::bad_alloc.
TEST(BomScanner, RunningOutOfMemoryNamesTheLine) {
    class ExhaustingSource : public ListSource {
    public:
        using ListSource::ListSource;
        bool ReadLine(std::string& line) override {
            if (++calls_ == 3) {
                throw std::bad_alloc();
            }
            return ListSource::ReadLine(line);
        }

    private:
        int calls_ = 0;
    };
    ExhaustingSource source(
        {testing_support::HeaderLine(), testing_support::ComponentLine("R1", "1k"), "never read"});
    engine::TPartsTable table;
    try {
        engine::ScanBom(source, table);
        FAIL() << "no error";
    } catch (const engine::TBomScanError& e) {
        EXPECT_EQ(e.LineNumber(), 3u);
        EXPECT_NE(std::string(e.what()).find("not enough memory"), std::string::npos) << e.what();
    }
}

} // namespace
