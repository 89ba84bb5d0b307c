#include "engine/PartsTable.h"

#include "support/BomText.h"

#include <gtest/gtest.h>

namespace {

using engine::kDesignatorColumn;
using engine::kQuantityColumn;
using engine::TColumnRef;
using engine::TPartsTable;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::ScanLines;

constexpr TColumnRef kPartType{0};
constexpr TColumnRef kDescription{1};
constexpr TColumnRef kPartField1{5};

// Both lookups must build the same table; every scan test runs with each.
class PartsTableTest : public ::testing::TestWithParam<engine::TGroupLookup> {
protected:
    TPartsTable table{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Lookups, PartsTableTest,
                         ::testing::Values(engine::TGroupLookup::HashIndex,
                                           engine::TGroupLookup::LinearSearch),
                         [](const auto& info) {
                             return info.param == engine::TGroupLookup::HashIndex ? "HashIndex"
                                                                                  : "LinearSearch";
                         });

TEST_P(PartsTableTest, HeaderLineAloneGivesTheHeaderRow) {
    ScanLines(table, {HeaderLine()});
    ASSERT_EQ(table.RowCount(), 1u);
    EXPECT_EQ(table.Text(kQuantityColumn, 0), "Qty");
    EXPECT_EQ(table.Text(kPartType, 0), "Part Type");
    EXPECT_EQ(table.Designators(0).Items(), std::vector<std::string>{"Designator"});
    EXPECT_EQ(table.ColumnWidth(kQuantityColumn), 3);
    EXPECT_EQ(table.ColumnWidth(kPartType), 9);
    EXPECT_EQ(table.ColumnWidth(TColumnRef{28}), 15); // "Library Field 8"
    EXPECT_EQ(table.ColumnWidth(kDesignatorColumn), 0);
}

TEST_P(PartsTableTest, GroupsByAllTextFieldsInOrderOfFirstLine) {
    ScanLines(table, {HeaderLine(), ComponentLine("R1", "10k", {"Yageo"}),
                      ComponentLine("C1", "100nF"), ComponentLine("R2", "10k", {"Yageo"}),
                      ComponentLine("R3", "10k", {"yageo"}),  // case differs
                      ComponentLine("R4", "10k", {"Yageo "}), // trailing blank differs
                      ComponentLine("R1", "10k", {"Yageo"}),  // duplicate designator counts
                      ComponentLine("D1", "LED")});
    ASSERT_EQ(table.RowCount(), 6u);
    const std::vector<std::string> partTypes = {"Part Type", "10k", "100nF", "10k", "10k", "LED"};
    EXPECT_EQ(table.StringColumn(kPartType), partTypes);
    EXPECT_EQ(table.StringColumn(kQuantityColumn),
              (std::vector<std::string>{"Qty", "3", "1", "1", "1", "1"}));
    EXPECT_EQ(table.Designators(1).Items(), (std::vector<std::string>{"R1", "R2", "R1"}));
    EXPECT_EQ(table.Text(kPartField1, 4), "Yageo ");
    EXPECT_EQ(table.ColumnWidth(kPartField1), 12); // "Part Field 1"
}

TEST_P(PartsTableTest, EveryTextFieldIsPartOfTheKeyButNotTheDesignator) {
    std::vector<std::string> lines = {HeaderLine(), ComponentLine("X0", "T")};
    for (int position = 2; position <= 27; ++position) {
        std::vector<std::string> rest(26);
        rest[static_cast<std::size_t>(position - 2)] = "v";
        lines.push_back(ComponentLine("X" + std::to_string(position), "T", rest));
    }
    lines.push_back(ComponentLine("Y", "T"));
    ScanLines(table, lines);
    ASSERT_EQ(table.RowCount(), 28u); // header, 27 distinct keys
    EXPECT_EQ(table.Designators(1).Items(), (std::vector<std::string>{"X0", "Y"}));
}

TEST_P(PartsTableTest, FieldsAreCutTo255CharactersBeforeComparing) {
    const std::string base(255, 'a');
    ScanLines(table, {HeaderLine(), ComponentLine("R1", base + "X"),
                      ComponentLine("R2", base + "Y"), ComponentLine(std::string(300, 'R'), "s")});
    ASSERT_EQ(table.RowCount(), 3u);
    EXPECT_EQ(table.Text(kPartType, 1), base);
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "2");
    EXPECT_EQ(table.ColumnWidth(kPartType), 255);
    EXPECT_EQ(table.Designators(2)[0], std::string(255, 'R'));
}

TEST_P(PartsTableTest, FieldsBeyond28AreIgnoredAndUnquotedBlanksShiftPositions) {
    std::string longLine = ComponentLine("R1", "10k");
    for (int i = 0; i < 12; ++i) {
        longLine += ",\"extra\"";
    }
    ScanLines(table, {HeaderLine(), longLine, ComponentLine("R2", "10k"),
                      "R3,10 k" + std::string(26, ',') + "\"\""});
    ASSERT_EQ(table.RowCount(), 3u);
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "2");
    EXPECT_EQ(table.Text(kPartType, 2), "10");
    EXPECT_EQ(table.Text(kPartField1, 2), "k");
}

TEST_P(PartsTableTest, QuantityWidthGrowsWhicheverRowGrows) {
    std::vector<std::string> lines = {HeaderLine()};
    for (int i = 1; i <= 1000; ++i) {
        lines.push_back(ComponentLine("R" + std::to_string(i), "10k"));
        if (i == 1) {
            lines.push_back(ComponentLine("C1", "1uF")); // the big group is not the last row
        }
    }
    ScanLines(table, lines);
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "1000");
    EXPECT_EQ(table.Designators(1).Count(), 1000u);
    EXPECT_EQ(table.ColumnWidth(kQuantityColumn), 4);
}

TEST_P(PartsTableTest, TenthComponentGivesQuantityTen) {
    std::vector<std::string> lines = {HeaderLine()};
    for (int i = 1; i <= 10; ++i) {
        lines.push_back(ComponentLine("C" + std::to_string(i), "1uF"));
    }
    ScanLines(table, lines);
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "10");
}

TEST_P(PartsTableTest, BadLinesAreRefusedAndLeaveTheTableAsItWas) {
    ScanLines(table, {HeaderLine(), ComponentLine("R1", "10k")});
    const auto before = table.StringColumn(kQuantityColumn);

    engine::TFieldList fields;
    engine::SplitCommaText("R2,10k,a,b,c", fields);
    EXPECT_THROW(table.ScanBomLine(fields), std::out_of_range);
    fields.Clear();
    EXPECT_THROW(table.ScanBomLine(fields), std::out_of_range); // an empty line

    // A component line that repeats the header's text fields meets the "Qty" quantity.
    fields.Clear();
    std::string headerAgain = HeaderLine();
    headerAgain.replace(0, 12, "\"R9\"");
    engine::SplitCommaText(headerAgain, fields);
    EXPECT_THROW(table.ScanBomLine(fields), std::invalid_argument);

    EXPECT_EQ(table.RowCount(), 2u);
    EXPECT_EQ(table.StringColumn(kQuantityColumn), before);
    EXPECT_EQ(table.Designators(0).Count(), 1u);
    EXPECT_EQ(table.Designators(1).Count(), 1u);
}

TEST(PartsTable, StringColumnRefusesTheDesignatorColumn) {
    const TPartsTable table;
    EXPECT_THROW(table.StringColumn(kDesignatorColumn), std::invalid_argument);
    EXPECT_EQ(table.ColumnWidth(kDescription), 0);
}

} // namespace

namespace {

void ExpectSameTables(const TPartsTable& a, const TPartsTable& b) {
    ASSERT_EQ(a.RowCount(), b.RowCount());
    for (std::size_t field = 0; field < engine::kFieldCatalogue.size(); ++field) {
        const TColumnRef column{static_cast<int>(field)};
        if (column != kDesignatorColumn) {
            EXPECT_EQ(a.StringColumn(column), b.StringColumn(column)) << field;
            EXPECT_EQ(a.ColumnWidth(column), b.ColumnWidth(column)) << field;
        }
    }
    for (std::size_t row = 0; row < a.RowCount(); ++row) {
        EXPECT_EQ(a.Designators(row).Items(), b.Designators(row).Items()) << row;
    }
}

// Lines whose text differs while their fields agree, and the reverse: the shortcut for
// repeated line text must give exactly the table of the plain search.
TEST(PartsTable, ScanLineGivesTheTableOfThePlainSearch) {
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
    TPartsTable viaLines;
    for (const auto& line : lines) {
        viaLines.ScanLine(line);
    }
    TPartsTable reference(engine::TGroupLookup::LinearSearch);
    ScanLines(reference, lines);
    ExpectSameTables(viaLines, reference);
    ASSERT_EQ(viaLines.RowCount(), 5u);
    EXPECT_EQ(viaLines.Designators(1).Items(),
              (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5", "R6", "R7", ""}));
    EXPECT_EQ(viaLines.Designators(3).Items(), (std::vector<std::string>{"Q \"1\"", "Q2"}));
    EXPECT_EQ(viaLines.Text(kQuantityColumn, 4), "3");
}

TEST(PartsTable, ScanLineRefusesWhatScanBomLineRefuses) {
    const std::string header = HeaderLine();
    TPartsTable table;
    table.ScanLine(header);
    table.ScanLine(ComponentLine("R1", "10k"));
    // The header's text after its designator, repeated under another designator.
    const std::string headerAgain = "R9" + header.substr(header.find(','));
    EXPECT_THROW(table.ScanLine(headerAgain), std::invalid_argument);
    EXPECT_THROW(table.ScanLine(headerAgain), std::invalid_argument); // also when seen last
    EXPECT_THROW(table.ScanLine("R2,10k,a"), std::out_of_range);
    EXPECT_THROW(table.ScanLine(""), std::out_of_range);
    EXPECT_THROW(table.ScanLine("R3"), std::out_of_range);
    EXPECT_EQ(table.RowCount(), 2u);
    EXPECT_EQ(table.Designators(0).Count(), 1u);
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "1");
    table.ScanLine(ComponentLine("R2", "10k"));
    EXPECT_EQ(table.Text(kQuantityColumn, 1), "2");
}

} // namespace
