#pragma once

#include <span>
#include <string>
#include <vector>

namespace engine {

/// Fills the first `list.size()` entries of `index` with the positions 0 to size - 1, ordered
/// so that the strings they point to ascend by unsigned byte comparison (case-sensitive,
/// digits as characters: "10" before "9"); equal strings keep their ascending positions.
/// Entries beyond those are not touched. Throws std::out_of_range
/// ("VxSortedIndexes:Index Array is too short") before writing anything when `index` has
/// fewer entries than the list has strings.
void VxSortedIndexes(const std::vector<std::string>& list, std::span<int> index);

} // namespace engine
