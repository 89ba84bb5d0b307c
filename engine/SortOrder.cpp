/*
 * Chooses the column the report is sorted on and computes the output order of the table's rows
 * with VxSortedIndexes, which sorts stably on the text values.
 */
#include "engine/SortOrder.h"

#include "engine/PartsTable.h"
#include "engine/VxSortedIndex.h"
#include "host/Rt_util.h"

namespace engine {

// The sort field is cut to Rt_util::kShortStringMax before lookup; the width GetFieldColumn
// reports is not used.
TColumnRef ResolveSortColumn(const TPartsTable& table, std::string_view sortField) {
    int width = 0;
    return GetFieldColumn(table, sortField.substr(0, Rt_util::kShortStringMax), width)
        .value_or(kPartField1Column);
}

std::vector<int> ComputeSortedIndex(const TPartsTable& table, TColumnRef column) {
    // Each row, header row included, is keyed by its first designator, so the index keeps one
    // entry per row.
    if (column == kDesignatorColumn) {
        std::vector<std::string> firstDesignators;
        firstDesignators.reserve(table.RowCount());
        for (std::size_t row = 0; row < table.RowCount(); ++row) {
            firstDesignators.emplace_back(table.Designators(row)[0]);
        }
        std::vector<int> index(firstDesignators.size());
        VxSortedIndexes(firstDesignators, index);
        return index;
    }
    const std::vector<std::string>& values = table.StringColumn(column);
    std::vector<int> index(values.size());
    VxSortedIndexes(values, index);
    return index;
}

} // namespace engine
