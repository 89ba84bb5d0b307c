/*
 * Tests the preamble of the two report documents and the writing of the report's rows. The
 * preamble is a title, an underline and a date line in the text report, and a title and a date
 * line in the CSV report. Ticks supplies a date source that returns T1, T2 and so on, which shows
 * which document asked for which date. The Contents fixture scans lines into a parts table,
 * resolves the output columns and sorts on Part Field 1. It then writes through a TReportWriter
 * into string sinks and logs failures to a TProgressLog.
 */
#include "engine/CsvText.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/SortOrder.h"

#include "support/BomText.h"
#include "support/StringLineSink.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::StringLineSink;

// A clock that tells each date line apart.
engine::TDateTimeSource Ticks() {
    // The counter is held by shared_ptr, so every copy of the returned function counts on the same
    // integer.
    auto count = std::make_shared<int>(0);
    return [count] { return "T" + std::to_string(++*count); };
}

TEST(ReportPreamble, TitleAndUnderlineAreEquallyLong) {
    // The title is a fixed 36-character prefix plus the file name, and the underline repeats '='
    // to the same length: 36 + 8 = 44.
    EXPECT_EQ(engine::TitleLine("main.sch"), "Compressed Designator Parts Report: main.sch");
    EXPECT_EQ(engine::TitleLine("main.sch").size(), 44u);
    EXPECT_EQ(engine::TitleUnderline("main.sch"), std::string(44, '='));
    EXPECT_EQ(engine::TitleLine(""), "Compressed Designator Parts Report: ");
    EXPECT_EQ(engine::TitleUnderline(""), std::string(36, '='));
}

// The text report gets its date first (T1) and the CSV report second (T2). The text report ends
// with two blank lines, while the CSV report has only title and date. With a null text sink only
// the CSV report is written, and it gets T1.
TEST(ReportPreamble, WritesBothDocumentsInOrder) {
    StringLineSink text;
    StringLineSink csv;
    engine::WritePreamble(&text, &csv, "top.sch", Ticks());
    EXPECT_EQ(text.text, "Compressed Designator Parts Report: top.sch\r\n" + std::string(43, '=') +
                             "\r\nT1\r\n\r\n\r\n");
    EXPECT_EQ(csv.text, "Compressed Designator Parts Report: top.sch\r\nT2\r\n");

    StringLineSink only;
    engine::WritePreamble(nullptr, &only, "x", Ticks());
    EXPECT_EQ(only.text, "Compressed Designator Parts Report: x\r\nT1\r\n");
}

// A line is quoted only if it holds a comma, a double quote (doubled inside) or a CR or LF.
// Apostrophes, colons and 8-bit bytes stay unquoted.
TEST(ReportPreamble, CsvTitleAndDateLinesAreQuotedOnlyWhenTheyWouldNotReadBack) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Compressed Designator Parts Report: top.sch",
         "Compressed Designator Parts Report: top.sch"},
        {"12/12/26 20:23:28", "12/12/26 20:23:28"},
        {"\xb5 8-bit 'single'", "\xb5 8-bit 'single'"},
        {"Board, rev B", "\"Board, rev B\""},
        {"a \"b\"", "\"a \"\"b\"\"\""},
        {"cr\rlf\n", "\"cr\rlf\n\""},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(engine::CsvPreambleLine(text), line);
    }
    // Through the preamble: the text report keeps the title as it is.
    StringLineSink text;
    StringLineSink csv;
    engine::WritePreamble(&text, &csv, "Board, rev B",
                          [] { return std::string("12. Dez, 20:00"); });
    EXPECT_EQ(csv.text,
              "\"Compressed Designator Parts Report: Board, rev B\"\r\n\"12. Dez, 20:00\"\r\n");
    // 50 is the 48-character title plus CR LF, and the text report keeps the comma in the title
    // unquoted.
    EXPECT_EQ(text.text.substr(0, 50), "Compressed Designator Parts Report: Board, rev B\r\n");
}

struct Contents {
    explicit Contents(const std::vector<std::string>& lines,
                      const std::vector<std::string>& fields = {"Part Type", "Quantity"}) {
        testing_support::ScanLines(table, lines);
        output = engine::ResolveOutputColumns(table, fields);
        // "Part Field 1" holds the header title "Part Field 1", which sorts after "A".."M".
        order = engine::ComputeSortedIndex(table, engine::kPartField1Column);
    }
    // A document that is switched off is passed as a null sink. Only the headers flag varies
    // between tests, while 32 and true are passed unchanged.
    void Write(bool headers, bool textOn = true, bool csvOn = true) {
        engine::TReportWriter writer(table, output, log);
        engine::WriteReportContents(writer, output, order, textOn ? &text : nullptr,
                                    csvOn ? &csv : nullptr, {32, true, headers}, log);
    }
    engine::TPartsTable table;
    engine::TOutputColumns output;
    std::vector<int> order;
    engine::TProgressLog log;
    StringLineSink text;
    StringLineSink csv;
};

std::vector<std::string> ThreeGroups() {
    return {HeaderLine(), ComponentLine("R1", "10k", {"Z-maker"}),
            ComponentLine("C1", "1uF", {"A-maker"}), ComponentLine("R2", "10k", {"Z-maker"})};
}

TEST(ReportContents, HeaderRowComesFirstWhereverTheSortPutsIt) {
    Contents c(ThreeGroups());
    // Sorting on Part Field 1 gives "A-maker" (row 2) < "Part Field 1" (row 0) < "Z-maker" (row
    // 1).
    ASSERT_EQ(c.order, (std::vector<int>{2, 0, 1})); // the header row sorts into the middle
    c.Write(true);
    // Each text column is padded to its width and followed by a blank separator: "Part Type" is 9
    // wide and "Qty" is 3 wide.
    EXPECT_EQ(c.text.text, "Part Type Qty \r\n"
                           "1uF       1   \r\n"
                           "10k       2   \r\n");
    EXPECT_EQ(c.csv.text, "\"Part Type\",\"Qty\"\r\n\"1uF\",\"1\"\r\n\"10k\",\"2\"\r\n");
    EXPECT_FALSE(c.log.ErrorFlag());
}

TEST(ReportContents, WithoutHeadersOnlyThePartRows) {
    Contents c(ThreeGroups());
    // Without headers, row 0 is skipped wherever the sort put it, and the disabled text report
    // stays empty.
    c.Write(false, false, true);
    EXPECT_EQ(c.csv.text, "\"1uF\",\"1\"\r\n\"10k\",\"2\"\r\n");
    EXPECT_EQ(c.text.text, "");
}

TEST(ReportContents, NoOutputColumnsWritesTheWarningLine) {
    Contents c(ThreeGroups(), {});
    c.log.Log("\r\nProgress:\r\n");
    c.Write(true);
    EXPECT_EQ(c.text.text, "Warning - No output columns were selected\r\n");
    EXPECT_EQ(c.csv.text, "Warning - No output columns were selected\r\n");
    EXPECT_TRUE(c.log.ErrorFlag());
    // The warning sets the error flag and appears in the log ahead of the text logged before it.
    EXPECT_EQ(c.log.Text(), "Warning - No output columns were selected\r\n\r\nProgress:\r\n");
}

// With no lines there is no header row, so writing headers fails the row: nothing is written and
// the general write error is logged.
TEST(ReportContents, EmptyBillOfMaterialsWithHeadersIsAFailedRow) {
    Contents c({});
    c.Write(true);
    EXPECT_EQ(c.text.text, "");
    EXPECT_EQ(c.csv.text, "");
    EXPECT_TRUE(c.log.ErrorFlag());
    EXPECT_EQ(c.log.Text(), "Error - Exception when writing files.\r\n");
}

} // namespace
