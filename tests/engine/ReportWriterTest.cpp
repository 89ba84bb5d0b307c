/*
 * Tests TReportWriter::WriteOutputRow, which writes one table row as a fixed-width text line and
 * as one CSV record. The text line can carry continuation lines for a long designator list. The
 * fixture scans resistor lines, resolves the named output columns and writes into string sinks.
 * Each call picks the row, the separator byte, whether designators are compressed into ranges, and
 * which documents are on. The tests cover alignment, wrapping, ordering and compression, quoting,
 * overlong and empty designators, and failure handling: a failed row logs one error line and
 * writes nothing more, and later rows are still written.
 */
#include "engine/ReportWriter.h"

#include "support/BomText.h"
#include "support/StringLineSink.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ComponentLine;
using testing_support::FailingLineSink;
using testing_support::HeaderLine;
using testing_support::StringLineSink;

// One table, the output columns named, and both documents as text.
struct Fixture {
    Fixture(const std::vector<std::string>& lines, const std::vector<std::string>& fields) {
        testing_support::ScanLines(table, lines);
        output = engine::ResolveOutputColumns(table, fields);
    }
    void Write(int row, std::uint8_t separator, bool compressed, bool csvOn = true,
               bool textOn = true) {
        writer.WriteOutputRow(row, &text, &csv, separator, compressed, csvOn, textOn);
    }
    engine::TPartsTable table;
    engine::TOutputColumns output;
    engine::TProgressLog log;
    // The writer is declared after table, output and log, so those members are already constructed
    // when it binds to them.
    engine::TReportWriter writer{table, output, log};
    StringLineSink text;
    StringLineSink csv;
};

// Builds a header plus one line per designator, all with the same part type, so every designator
// lands in row 1.
std::vector<std::string> Resistors(const std::vector<std::string>& designators,
                                   const std::string& value = "10K") {
    std::vector<std::string> lines = {HeaderLine()};
    for (const auto& d : designators) {
        lines.push_back(ComponentLine(d, value));
    }
    return lines;
}

TEST(ReportWriter, WritesTheTextRowAndTheRecord) {
    Fixture f(Resistors({"R5", "R1", "R3", "R2"}), {"Part Type", "Designator List"});
    f.Write(1, '|', true);
    // The designators are sorted and R1, R2, R3 compress to "R1-R3". The line is "Part Type" width
    // 9, a separator, the designator field padded to 30, and a closing separator: 9 + 1 + 30 + 1 =
    // 41.
    EXPECT_EQ(f.text.text, "10K      |R1-R3, R5" + std::string(21, ' ') + "|\r\n");
    EXPECT_EQ(f.text.text.size(), 41u + 2u);
    EXPECT_EQ(f.csv.text, "\"10K\",\"R1-R3, R5\"\r\n");
    EXPECT_FALSE(f.log.ErrorFlag());
    EXPECT_EQ(f.log.Text(), "");
}

TEST(ReportWriter, HeaderRowAndQuantitiesAreLeftAligned) {
    Fixture f(Resistors({"R1", "R2", "R3", "R4"}), {"Quantity", "Part Type"});
    f.Write(0, ' ', true);
    f.Write(1, ' ', true);
    // The quantity column is 3 wide from its "Qty" header, and the value "4" is padded on the
    // right like text.
    EXPECT_EQ(f.text.text, "Qty Part Type \r\n"
                           "4   10K       \r\n");
    EXPECT_EQ(f.csv.text, "\"Qty\",\"Part Type\"\r\n"
                          "\"4\",\"10K\"\r\n");
}

TEST(ReportWriter, ContinuationLinesCarryTheRestOfTheDesignators) {
    std::vector<std::string> designators;
    for (int i = 1; i <= 24; i += 2) {
        designators.push_back("C" + std::to_string(i));
    }
    Fixture f(Resistors(designators, "1uF"), {"Part Type", "Designator List", "Quantity"});
    f.Write(1, ' ', true);
    const std::string pad = "          "; // designator start 10, so 9 blanks and the separator
    // The first line holds as many designators as fit in 30 characters. "C1" through "C13" take
    // 28, and adding ", C15" would reach 33. The continuation line blanks the Part Type field and
    // its separator, holds the rest padded to 30, and stops before the quantity column.
    EXPECT_EQ(f.text.text, "1uF       C1, C3, C5, C7, C9, C11, C13   12  \r\n" + pad +
                               "C15, C17, C19, C21, C23       \r\n");
    // The record holds the whole list with no ranges, because the odd numbers are never
    // consecutive.
    EXPECT_EQ(f.csv.text,
              "\"1uF\",\"C1, C3, C5, C7, C9, C11, C13, C15, C17, C19, C21, C23\",\"12\"\r\n");
}

TEST(ReportWriter, DesignatorsFirstPutTheSeparatorAtTheStartOfContinuations) {
    std::vector<std::string> designators;
    for (int i = 1; i <= 40; i += 2) {
        designators.push_back("R" + std::to_string(i));
    }
    Fixture f(Resistors(designators), {"Designator List"});
    // With no column before the designators, each continuation line starts with the separator
    // where the earlier columns would be. The separator closes only the first line; the last line,
    // "R39", is padded to 30.
    f.Write(1, '|', false);
    EXPECT_EQ(f.text.text, "R1, R3, R5, R7, R9, R11, R13  |\r\n"
                           "|R15, R17, R19, R21, R23, R25  \r\n"
                           "|R27, R29, R31, R33, R35, R37  \r\n"
                           "|R39" +
                               std::string(27, ' ') + "\r\n");
}

TEST(ReportWriter, RecordKeepsFileOrderUnlessTheTextRowSortedIt) {
    {
        Fixture f(Resistors({"R3", "R1", "R2"}), {"Designator List"});
        f.Write(1, ' ', true, true, false);
        // Written alone, the record compresses in read order: R3 stays first and R1, R2 become a
        // range.
        EXPECT_EQ(f.csv.text, "\"R3, R1-R2\"\r\n");
        EXPECT_EQ(f.text.text, "");
    }
    {
        Fixture f(Resistors({"R3", "R1", "R2"}), {"Designator List"});
        f.Write(1, ' ', true);
        // When the text row is written too, the record takes its sorted order: R1-R3.
        EXPECT_EQ(f.csv.text, "\"R1-R3\"\r\n");
        EXPECT_EQ(f.text.text, "R1-R3" + std::string(26, ' ') + "\r\n");
    }
}

TEST(ReportWriter, QuotesInsideValuesAreDoubledAndBytesKept) {
    Fixture f({HeaderLine(), ComponentLine("J1", "Conn \"hotswap\", 2x5",
                                           {"CAT24M01YI\xe2\x88\x92GT3", "2.2\xb5"
                                                                         "F"})},
              {"Part Type", "Part Field 1", "Part Field 2"});
    f.Write(1, ' ', true, true, false);
    // CSV doubles the inner quotes and quotes the whole field because of the comma; multibyte and
    // 8-bit bytes pass through unchanged.
    EXPECT_EQ(f.csv.text, "\"Conn \"\"hotswap\"\", 2x5\",\"CAT24M01YI\xe2\x88\x92GT3\",\"2.2\xb5"
                          "F\"\r\n");
}

TEST(ReportWriter, OverlongDesignatorStandsWholeOnItsOwnLine) {
    const std::string long28(28, 'L');
    const std::string long40 = "VERY_LONG_DESIGNATOR_NAME_OF_FORTY_CH_1";
    for (const bool compressed : {true, false}) {
        SCOPED_TRACE(compressed);
        Fixture f(Resistors({long28, "A1", long40, "A2"}), {"Part Type", "Designator List"});
        f.Write(1, '|', compressed);
        // Natural order: A1, A2, LLL..., VERY_...
        EXPECT_EQ(f.text.text, std::string(compressed ? "10K      |A1-A2" : "10K      |A1, A2") +
                                   std::string(compressed ? 25 : 24, ' ') + "|\r\n" + "         |" +
                                   long28 + "  \r\n" + "         |" + long40 + "\r\n");
        // The record keeps every designator on one line, however long.
        EXPECT_EQ(f.csv.text, "\"10K\",\"" + std::string(compressed ? "A1-A2" : "A1, A2") + ", " +
                                  long28 + ", " + long40 + "\"\r\n");
    }
}

TEST(ReportWriter, EmptyDesignatorKeepsItsPlaceInBothReports) {
    // Sorted first, the empty designator opens the list; the quantity counts it, so the list
    // must show it too.
    for (const bool compressed : {true, false}) {
        SCOPED_TRACE(compressed);
        Fixture f(Resistors({"R2", "", "R1"}), {"Quantity", "Designator List"});
        f.Write(1, '|', compressed);
        // The empty designator sorts first, so the list begins with ", ". Text pads to 30 after
        // the 3-wide quantity.
        const std::string list = compressed ? ", R1-R2" : ", R1, R2";
        EXPECT_EQ(f.csv.text, "\"3\",\"" + list + "\"\r\n");
        EXPECT_EQ(f.text.text, "3  |" + list + std::string(30 - list.size(), ' ') + "|\r\n");
    }
}

TEST(ReportWriter, OverlongDesignatorAloneInTheFirstLine) {
    const std::string long30(30, 'Q');
    Fixture f(Resistors({long30}), {"Designator List", "Part Type"});
    f.Write(1, ' ', true);
    // A 30-character designator fills its field exactly, so the Part Type column follows right
    // after the blank separator.
    EXPECT_EQ(f.text.text, long30 + " 10K       \r\n");
}

TEST(ReportWriter, RecordHoldsEveryDesignatorHoweverLong) {
    std::vector<std::string> designators;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        // Even numbers are never consecutive, so nothing compresses. Text is off and the record
        // must not be cut.
        designators.push_back("R" + std::to_string(2 * i)); // no ranges: 189k characters
        expected += (i ? ", R" : "R") + std::to_string(2 * i);
    }
    Fixture f(Resistors(designators), {"Designator List"});
    f.Write(1, ' ', true, true, false);
    EXPECT_GT(expected.size(), 100000u);
    EXPECT_EQ(f.csv.text, "\"" + expected + "\"\r\n");
}

TEST(ReportWriter, FailingRowIsLoggedAndTheNextRowStillWritten) {
    Fixture f(Resistors({"R1"}), {"Part Type"});
    f.log.Log("\r\nProgress:\r\n");
    f.Write(7, ' ', true);  // no such row
    f.Write(-1, ' ', true); // nor this one
    f.Write(1, ' ', true);
    EXPECT_TRUE(f.log.ErrorFlag());
    // Each bad row adds one error line ahead of the earlier log text. Both bad rows write nothing
    // to either sink.
    EXPECT_EQ(f.log.Text(), "Error - Exception when writing files.\r\n"
                            "Error - Exception when writing files.\r\n"
                            "\r\nProgress:\r\n");
    EXPECT_EQ(f.text.text, "10K       \r\n");
    EXPECT_EQ(f.csv.text, "\"10K\"\r\n");
}

TEST(ReportWriter, UnknownOutputColumnFailsTheRowWhereItStands) {
    // The unknown column makes the whole row fail, so not even the valid Part Type column before
    // it is written.
    Fixture f(Resistors({"R1"}), {"Part Type", "No Such Field"});
    f.Write(1, ' ', true);
    EXPECT_TRUE(f.log.ErrorFlag());
    EXPECT_EQ(f.text.text, "");
    EXPECT_EQ(f.csv.text, "");
}

TEST(ReportWriter, SinkFailureDuringTheTextRowSkipsTheRecord) {
    std::vector<std::string> designators;
    for (int i = 1; i <= 40; i += 2) {
        designators.push_back("R" + std::to_string(i));
    }
    Fixture f(Resistors(designators), {"Designator List"});
    // This sink takes two lines and throws on the third. The error ends the row before the CSV
    // record, so the record is never written.
    FailingLineSink text(2); // the row line and one continuation, then "disk full"
    StringLineSink csv;
    f.writer.WriteOutputRow(1, &text, &csv, ' ', false, true, true);
    EXPECT_TRUE(f.log.ErrorFlag());
    EXPECT_EQ(f.log.Text(), "Error - Exception when writing files.\r\n");
    EXPECT_EQ(text.text, "R1, R3, R5, R7, R9, R11, R13   \r\n"
                         " R15, R17, R19, R21, R23, R25  \r\n");
    EXPECT_EQ(csv.text, "");
}

} // namespace
