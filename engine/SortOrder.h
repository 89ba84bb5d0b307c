#pragma once

#include "engine/FieldCatalogue.h"

#include <string_view>
#include <vector>

namespace engine {

class TPartsTable;

/// The column that the sort field names; "Part Field 1" when the catalogue does not know it.
TColumnRef ResolveSortColumn(const TPartsTable& table, std::string_view sortField);

/// The rows of the table, header row included, in output order: stably sorted on the text of
/// `column`. The designator column sorts on each group's first designator as read (the
/// designator lists are not sorted yet).
std::vector<int> ComputeSortedIndex(const TPartsTable& table, TColumnRef column);

} // namespace engine
