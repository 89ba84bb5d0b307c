/*
 * Tests the table that groups bill-of-materials lines into rows keyed by their text fields. Each
 * scan test runs twice through a typed suite, once on the hash-indexed table and once on the
 * reference table. Row 0 always comes from the header line, and later rows are groups in the order
 * of their first line, each with a quantity text and a designator list kept in read order. The
 * typed tests cover the grouping key, truncation to 255 characters, ignoring fields past 28,
 * column widths, refusal of bad lines without changing the table, and the row that ScanBomLine
 * returns. The tests after them check that whole-line scanning gives the reference table's result,
 * and that TableDifference names the first difference between two tables.
 */
#include "engine/PartsTable.h"
#include "engine/ReferencePartsTable.h"
#include "host/InputError.h"

#include "support/BomText.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using engine::kDesignatorColumn;
using engine::kQuantityColumn;
using engine::TColumnRef;
using engine::TPartsTable;
using engine::TReferencePartsTable;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::ScanLines;

// Column positions for the checks below: the header texts show that column 0 holds "Part Type" and
// column 5 holds "Part Field 1".
constexpr TColumnRef kPartType{0};
constexpr TColumnRef kDescription{1};
constexpr TColumnRef kPartField1{5};

// The table the tool runs and the plain reference must behave alike: every scan test runs
// with each.
template <class TTable> class PartsTableTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so every test starts from an empty table of
    // its type.
    TTable table;
};

struct TableName {
    // Gives the suffix used in the test names; any type other than TPartsTable is named
    // "Reference", and the type index argument is not used.
    template <class TTable> static std::string GetName(int) {
        return std::is_same_v<TTable, TPartsTable> ? "HashIndex" : "Reference";
    }
};

using Tables = ::testing::Types<TPartsTable, TReferencePartsTable>;
TYPED_TEST_SUITE(PartsTableTest, Tables, TableName);

// After only the header, each column width equals its header text's length: "Qty" is 3, "Part
// Type" is 9 and "Library Field 8" is 15. The designator column reports a width of 0.
TYPED_TEST(PartsTableTest, HeaderLineAloneGivesTheHeaderRow) {
    ScanLines(this->table, {HeaderLine()});
    ASSERT_EQ(this->table.RowCount(), 1u);
    EXPECT_EQ(this->table.Text(kQuantityColumn, 0), "Qty");
    EXPECT_EQ(this->table.Text(kPartType, 0), "Part Type");
    EXPECT_EQ(this->table.Designators(0).Items(), std::vector<std::string>{"Designator"});
    EXPECT_EQ(this->table.ColumnWidth(kQuantityColumn), 3);
    EXPECT_EQ(this->table.ColumnWidth(kPartType), 9);
    EXPECT_EQ(this->table.ColumnWidth(TColumnRef{28}), 15); // "Library Field 8"
    EXPECT_EQ(this->table.ColumnWidth(kDesignatorColumn), 0);
}

// Trace: R1 opens row 1, C1 opens row 2 and R2 joins row 1. "yageo" and "Yageo " differ byte for
// byte, so they open rows 3 and 4. The repeated R1 raises row 1 to quantity 3 and is kept twice,
// and D1 opens row 5, which makes 6 rows with the header.
TYPED_TEST(PartsTableTest, GroupsByAllTextFieldsInOrderOfFirstLine) {
    ScanLines(this->table, {HeaderLine(), ComponentLine("R1", "10k", {"Yageo"}),
                            ComponentLine("C1", "100nF"), ComponentLine("R2", "10k", {"Yageo"}),
                            ComponentLine("R3", "10k", {"yageo"}),  // case differs
                            ComponentLine("R4", "10k", {"Yageo "}), // trailing blank differs
                            ComponentLine("R1", "10k", {"Yageo"}),  // duplicate designator counts
                            ComponentLine("D1", "LED")});
    ASSERT_EQ(this->table.RowCount(), 6u);
    const std::vector<std::string> partTypes = {"Part Type", "10k", "100nF", "10k", "10k", "LED"};
    EXPECT_EQ(this->table.StringColumn(kPartType), partTypes);
    EXPECT_EQ(this->table.StringColumn(kQuantityColumn),
              (std::vector<std::string>{"Qty", "3", "1", "1", "1", "1"}));
    EXPECT_EQ(this->table.Designators(1).Items(), (std::vector<std::string>{"R1", "R2", "R1"}));
    EXPECT_EQ(this->table.Text(kPartField1, 4), "Yageo ");
    // The width is 12 from the header "Part Field 1", which is longer than the 6 characters of
    // "Yageo ".
    EXPECT_EQ(this->table.ColumnWidth(kPartField1), 12); // "Part Field 1"
}

// X0 and Y have no extra fields. Each line X2..X27 puts "v" into exactly one of the 26 fields
// after the part type, so each of them opens its own row. X0 plus those 26 lines give 27 keys, and
// Y lands beside X0 although its designator differs.
TYPED_TEST(PartsTableTest, EveryTextFieldIsPartOfTheKeyButNotTheDesignator) {
    std::vector<std::string> lines = {HeaderLine(), ComponentLine("X0", "T")};
    for (int position = 2; position <= 27; ++position) {
        std::vector<std::string> rest(26);
        rest[static_cast<std::size_t>(position - 2)] = "v";
        lines.push_back(ComponentLine("X" + std::to_string(position), "T", rest));
    }
    lines.push_back(ComponentLine("Y", "T"));
    ScanLines(this->table, lines);
    ASSERT_EQ(this->table.RowCount(), 28u); // header, 27 distinct keys
    EXPECT_EQ(this->table.Designators(1).Items(), (std::vector<std::string>{"X0", "Y"}));
}

// Both part types share the first 255 characters and differ only at the 256th, so after cutting
// they merge into row 1 with quantity 2. The 300-character designator is stored cut to 255 in row
// 2.
TYPED_TEST(PartsTableTest, FieldsAreCutTo255CharactersBeforeComparing) {
    const std::string base(255, 'a');
    ScanLines(this->table,
              {HeaderLine(), ComponentLine("R1", base + "X"), ComponentLine("R2", base + "Y"),
               ComponentLine(std::string(300, 'R'), "s")});
    ASSERT_EQ(this->table.RowCount(), 3u);
    EXPECT_EQ(this->table.Text(kPartType, 1), base);
    EXPECT_EQ(this->table.Text(kQuantityColumn, 1), "2");
    EXPECT_EQ(this->table.ColumnWidth(kPartType), 255);
    EXPECT_EQ(this->table.Designators(2)[0], std::string(255, 'R'));
}

// The 12 quoted extras past field 28 are dropped, so longLine groups with R2 (quantity 2). In the
// last line the unquoted blank splits "10 k" into "10" and "k", which pushes "k" into the next
// field, read as Part Field 1.
TYPED_TEST(PartsTableTest, FieldsBeyond28AreIgnoredAndUnquotedBlanksShiftPositions) {
    std::string longLine = ComponentLine("R1", "10k");
    for (int i = 0; i < 12; ++i) {
        longLine += ",\"extra\"";
    }
    ScanLines(this->table, {HeaderLine(), longLine, ComponentLine("R2", "10k"),
                            "R3,10 k" + std::string(26, ',') + "\"\""});
    ASSERT_EQ(this->table.RowCount(), 3u);
    EXPECT_EQ(this->table.Text(kQuantityColumn, 1), "2");
    EXPECT_EQ(this->table.Text(kPartType, 2), "10");
    EXPECT_EQ(this->table.Text(kPartField1, 2), "k");
}

// R1 opens row 1, and C1 then becomes row 2 before R2..R1000 join row 1. The quantity width must
// follow row 1 growing to "1000" (4 characters) even though row 1 is not the last row added.
TYPED_TEST(PartsTableTest, QuantityWidthGrowsWhicheverRowGrows) {
    std::vector<std::string> lines = {HeaderLine()};
    for (int i = 1; i <= 1000; ++i) {
        lines.push_back(ComponentLine("R" + std::to_string(i), "10k"));
        if (i == 1) {
            lines.push_back(ComponentLine("C1", "1uF")); // the big group is not the last row
        }
    }
    ScanLines(this->table, lines);
    EXPECT_EQ(this->table.Text(kQuantityColumn, 1), "1000");
    EXPECT_EQ(this->table.Designators(1).Count(), 1000u);
    EXPECT_EQ(this->table.ColumnWidth(kQuantityColumn), 4);
}

// Going from 9 to 10 adds a digit to the quantity text.
TYPED_TEST(PartsTableTest, TenthComponentGivesQuantityTen) {
    std::vector<std::string> lines = {HeaderLine()};
    for (int i = 1; i <= 10; ++i) {
        lines.push_back(ComponentLine("C" + std::to_string(i), "1uF"));
    }
    ScanLines(this->table, lines);
    EXPECT_EQ(this->table.Text(kQuantityColumn, 1), "10");
}

// Each refused call must leave the row count, the quantity texts and both designator lists exactly
// as they were after R1.
TYPED_TEST(PartsTableTest, BadLinesAreRefusedAndLeaveTheTableAsItWas) {
    ScanLines(this->table, {HeaderLine(), ComponentLine("R1", "10k")});
    const auto before = this->table.StringColumn(kQuantityColumn);

    engine::TFieldList fields;
    engine::SplitCommaText("R2,10k,a,b,c", fields);
    // Five fields is not an accepted field count here, so the line is refused.
    EXPECT_THROW(this->table.ScanBomLine(fields), TInputError);
    fields.Clear();
    EXPECT_THROW(this->table.ScanBomLine(fields), TInputError); // an empty line

    // A component line that repeats the header's text fields meets the "Qty" quantity.
    fields.Clear();
    std::string headerAgain = HeaderLine();
    // This swaps the header's first 12 characters, its quoted designator field, for "R9". The
    // other fields then match row 0, whose quantity "Qty" cannot be counted up.
    headerAgain.replace(0, 12, "\"R9\"");
    engine::SplitCommaText(headerAgain, fields);
    EXPECT_THROW(this->table.ScanBomLine(fields), TInputError);

    EXPECT_EQ(this->table.RowCount(), 2u);
    EXPECT_EQ(this->table.StringColumn(kQuantityColumn), before);
    EXPECT_EQ(this->table.Designators(0).Count(), 1u);
    EXPECT_EQ(this->table.Designators(1).Count(), 1u);
}

TYPED_TEST(PartsTableTest, ScanBomLineReturnsTheRowOfTheLine) {
    const std::vector<std::string> lines = {HeaderLine(),
                                            ComponentLine("R1", "10k"),
                                            ComponentLine("C1", "1uF"),
                                            ComponentLine("R2", "10k"),
                                            ComponentLine("D1", "LED"),
                                            ComponentLine("C2", "1uF")};
    std::vector<std::size_t> rows;
    engine::TFieldList fields;
    for (const auto& line : lines) {
        fields.Clear();
        engine::SplitCommaText(line, fields);
        rows.push_back(this->table.ScanBomLine(fields));
    }
    // The header gives row 0. R2 returns to row 1 and C2 to row 2, while D1 opens row 3.
    EXPECT_EQ(rows, (std::vector<std::size_t>{0, 1, 2, 1, 3, 2}));
}

// StringColumn refuses the designator column even on an empty table, and a column that was never
// filled reports width 0.
TEST(PartsTable, StringColumnRefusesTheDesignatorColumn) {
    const TPartsTable table;
    EXPECT_THROW(table.StringColumn(kDesignatorColumn), std::invalid_argument);
    EXPECT_EQ(table.ColumnWidth(kDescription), 0);
}

} // namespace

namespace {

// Lines whose text differs while their fields agree, and the reverse: the shortcut for
// repeated line text must give exactly the table of the plain search.
TEST(PartsTable, ScanLineGivesTheTableOfThePlainSearch) {
    // empties supplies the remaining fields, with a quoted empty last one. Trace: R1..R7 and the
    // empty designator all fall into row 1, C1 into row 2, and the two Q lines into row 3, where
    // doubled quotes read back as single quotes. The L lines differ only after character 255, so
    // they form row 4 with quantity 3, and with the header that makes 5 rows.
    const std::string empties = std::string(26, ',') + "\"\"";
    const std::string longText(300, 'z');
    const std::vector<std::string> lines = {
        HeaderLine(),
        "R1,10k" + empties,
        "R2,10k" + empties,                   // same text after the designator
        "\"R3\",\"10k\"" + empties,           // same fields, other quoting
        "R4,\"10k\"" + empties,               // other quoting after the designator
        "R5 , 10k" + empties,                 // blanks around the separator
        "R6,10k" + empties + ",extra,fields", // fields past 28 are ignored
        "C1,1uF" + empties,
        "R7,10k" + empties,                // back to an earlier group
        "\"Q \"\"1\"\"\",BC847" + empties, // a designator with quotes
        "Q2,BC847" + empties,
        "L1," + longText + "a" + empties, // differ only after 255 characters
        "L2," + longText + "b" + empties,
        "L3,\"" + longText + "b\"" + empties,
        ",10k" + empties, // an empty designator
    };
    // The three tables are built three ways: one ScanLine call per line, the batch ScanLines,
    // which also reports how many lines it took, and the helper on the reference table.
    TPartsTable viaLines;
    for (const auto& line : lines) {
        viaLines.ScanLine(line);
    }
    TPartsTable viaBatch;
    std::size_t scanned = 0;
    viaBatch.ScanLines(lines, scanned);
    TReferencePartsTable reference;
    ScanLines(reference, lines);
    // An empty difference text means the two tables agree in every row, column and designator
    // list.
    EXPECT_EQ(engine::TableDifference(viaLines, reference), "");
    EXPECT_EQ(engine::TableDifference(viaBatch, reference), "");
    EXPECT_EQ(scanned, lines.size());
    ASSERT_EQ(viaLines.RowCount(), 5u);
    EXPECT_EQ(viaLines.Designators(1).Items(),
              (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5", "R6", "R7", ""}));
    EXPECT_EQ(viaLines.Designators(3).Items(), (std::vector<std::string>{"Q \"1\"", "Q2"}));
    EXPECT_EQ(viaLines.Text(kQuantityColumn, 4), "3");
}

TEST(PartsTable, ScanLineRefusesWhatScanBomLineRefuses) {
    const std::string header = HeaderLine();
    TPartsTable table;
    // The header is scanned first, so row 0 holds the header and its "Qty" quantity.
    table.ScanLine(header);
    table.ScanLine(ComponentLine("R1", "10k"));
    // The header's text after its designator, repeated under another designator.
    const std::string headerAgain = "R9" + header.substr(header.find(','));
    EXPECT_THROW(table.ScanLine(headerAgain), TInputError);
    // The second identical line must still be refused and not slip through the shortcut for
    // repeated line text.
    EXPECT_THROW(table.ScanLine(headerAgain), TInputError); // also when seen last
    EXPECT_THROW(table.ScanLine("R2,10k,a"), TInputError);
    EXPECT_THROW(table.ScanLine(""), TInputError);
    EXPECT_THROW(table.ScanLine("R3"), TInputError);
    EXPECT_EQ(table.RowCount(), 2u);
    EXPECT_EQ(table.Designators(0).Count(), 1u);
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "1");
    // After all the refusals, a valid line still counts into row 1.
    table.ScanLine(ComponentLine("R2", "10k"));
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "2");
}

// a and b are the lines for the two tables, and difference is the expected message, empty when the
// tables agree.
struct DifferenceCase {
    std::vector<std::string> a;
    std::vector<std::string> b;
    std::string difference;
};

// The comparison every check of the table against the reference rests on: it must see each
// kind of difference, between tables of either kind.
TEST(TableDifference, NamesTheFirstDifference) {
    // In the quantity case the designator lists differ as well, yet the quantity column is
    // reported, so the column texts are compared before the designators. The last case differs
    // only in the read order of the same designators.
    const std::string h = HeaderLine();
    const std::vector<DifferenceCase> cases = {
        {{h, ComponentLine("R1", "10k")}, {h, ComponentLine("R1", "10k")}, ""},
        {{h, ComponentLine("R1", "10k")},
         {h, ComponentLine("R1", "10k"), ComponentLine("C1", "1uF")},
         "the tables have 2 and 3 rows"},
        {{h, ComponentLine("R1", "10k")},
         {h, ComponentLine("R1", "10K")},
         "column \"Part Type\", row 1: \"10k\" and \"10K\""},
        {{h, ComponentLine("R1", "10k", {"Yageo"})},
         {h, ComponentLine("R1", "10k", {"Yageo "})},
         "column \"Part Field 1\", row 1: \"Yageo\" and \"Yageo \""},
        {{h, ComponentLine("R1", "1k"), ComponentLine("R2", "1k"), ComponentLine("C1", "1u")},
         {h, ComponentLine("R1", "1k"), ComponentLine("C1", "1u"), ComponentLine("C2", "1u")},
         "column \"Quantity\", row 1: \"2\" and \"1\""},
        {{h, ComponentLine("R1", "1k"), ComponentLine("R2", "1k")},
         {h, ComponentLine("R2", "1k"), ComponentLine("R1", "1k")},
         "row 1 has the designators [\"R1\" \"R2\"] and [\"R2\" \"R1\"]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difference);
        // a is the hash-indexed table and b is the reference, so every case compares the two kinds
        // with each other.
        TPartsTable a;
        ScanLines(a, c.a);
        TReferencePartsTable b;
        ScanLines(b, c.b);
        EXPECT_EQ(engine::TableDifference(a, b), c.difference);
    }
}

} // namespace
