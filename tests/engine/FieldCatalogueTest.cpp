/*
 * Checks GetFieldColumn and kFieldCatalogue. GetFieldColumn maps a report field name to a column
 * of a parts table and writes that column's width through its third argument. kFieldCatalogue
 * gives each column the position of its field within a bill-of-materials line. Names must match
 * exactly, and an unknown name returns no value and leaves the width untouched. The widths are 0
 * on an unscanned table and are set by the scan.
 */
#include "engine/FieldCatalogue.h"

#include "engine/PartsTable.h"
#include "support/BomText.h"

#include <gtest/gtest.h>

namespace {

using engine::GetFieldColumn;
using engine::TColumnRef;

// bomPosition -1 marks a column with no field in the line: Quantity is counted, not read.
struct LookupCase {
    const char* name;
    int field;       // catalogue position of the column
    int bomPosition; // where a line's field for it stands
};

TEST(FieldCatalogue, NamesResolveToTheirColumnsAndLinePositions) {
    const engine::TPartsTable table;
    const std::vector<LookupCase> cases = {
        {"Part Type", 0, 1},         {"Description", 1, 18},    {"Quantity", 2, -1},
        {"Footprint", 3, 19},        {"Designator List", 4, 0}, {"Designator", 4, 0},
        {"Part Field 1", 5, 2},      {"Part Field 8", 12, 9},   {"Part Field 9", 13, 10},
        {"Part Field 10", 14, 11},   {"Part Field 16", 20, 17}, {"Library Field 1", 21, 20},
        {"Library Field 8", 28, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -7 so that the expected 0 proves the call wrote the width.
        int width = -7;
        const auto column = GetFieldColumn(table, c.name, width);
        ASSERT_TRUE(column.has_value());
        EXPECT_EQ(column->field, c.field);
        EXPECT_EQ(engine::kFieldCatalogue[static_cast<std::size_t>(c.field)].bomPosition,
                  c.bomPosition);
        EXPECT_EQ(width, 0); // nothing scanned yet
    }
}

TEST(FieldCatalogue, UnknownNamesLeaveTheWidthAlone) {
    const engine::TPartsTable table;
    // Matching is case-sensitive, and blanks and abbreviations are not accepted.
    for (const char* name : {"part type", "Part Type ", "PartType", "", "Designators", "Qty"}) {
        SCOPED_TRACE(name);
        int width = 42;
        EXPECT_FALSE(GetFieldColumn(table, name, width).has_value());
        EXPECT_EQ(width, 42);
    }
}

// Worked widths after the scan: Quantity 3, Part Field 1 24 (the length of "A much longer maker
// name"), and Footprint 9. The designator column stays at 0.
TEST(FieldCatalogue, WidthsAreFinalAfterTheScan) {
    engine::TPartsTable table;
    testing_support::ScanLines(
        table, {testing_support::HeaderLine(),
                testing_support::ComponentLine("R1", "10k", {"A much longer maker name"}),
                testing_support::ComponentLine("R2", "10k", {"A much longer maker name"})});
    int width = 0;
    EXPECT_EQ(GetFieldColumn(table, "Quantity", width), engine::kQuantityColumn);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(GetFieldColumn(table, "Part Field 1", width), engine::kPartField1Column);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(GetFieldColumn(table, "Footprint", width), TColumnRef{3});
    EXPECT_EQ(width, 9);
    EXPECT_EQ(GetFieldColumn(table, "Designator", width), engine::kDesignatorColumn);
    EXPECT_EQ(width, 0);
}

} // namespace
