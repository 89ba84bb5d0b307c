#include "engine/SortOrder.h"

#include "engine/PartsTable.h"
#include "support/BomText.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;

struct SortFieldCase {
    const char* sortField;
    std::vector<int> order;
};

TEST(SortOrder, SortsRowsOnTheChosenField) {
    engine::TPartsTable table;
    // Rows: 1 = 10k (R9, R1; maker B), 2 = 1uF x10 (C..; maker A), 3 = LED (D1; maker C),
    // 4 = 9 parts of 2k2 (maker A).
    std::vector<std::string> lines = {HeaderLine(), ComponentLine("R9", "10k", {"B"}),
                                      ComponentLine("R1", "10k", {"B"})};
    for (int i = 1; i <= 10; ++i) {
        lines.push_back(ComponentLine("C" + std::to_string(i), "1uF", {"A"}));
    }
    lines.push_back(ComponentLine("D1", "LED", {"C"}));
    for (int i = 11; i <= 19; ++i) {
        lines.push_back(ComponentLine("R" + std::to_string(i), "2k2", {"A"}));
    }
    testing_support::ScanLines(table, lines);

    const std::vector<SortFieldCase> cases = {
        {"Part Type", {1, 2, 4, 3, 0}},     // "10k" < "1uF" < "2k2" < "LED" < "Part Type"
        {"Part Field 1", {2, 4, 1, 3, 0}},  // stable among equal makers
        {"No Such Field", {2, 4, 1, 3, 0}}, // unknown names sort on Part Field 1
        {"Quantity", {3, 2, 1, 4, 0}},      // as text: "1" < "10" < "2" < "9" < "Qty"
        // The first designator read (R9, not R1), compared as text: R11 < R9.
        {"Designator", {2, 3, 0, 4, 1}},
        {"Designator List", {2, 3, 0, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sortField);
        EXPECT_EQ(engine::ComputeSortedIndex(table, engine::ResolveSortColumn(table, c.sortField)),
                  c.order);
    }
}

TEST(SortOrder, EmptyTableGivesAnEmptyOrder) {
    const engine::TPartsTable table;
    EXPECT_TRUE(engine::ComputeSortedIndex(table, engine::kDesignatorColumn).empty());
    EXPECT_TRUE(engine::ComputeSortedIndex(table, engine::kQuantityColumn).empty());
}

} // namespace
