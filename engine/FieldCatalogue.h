#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TPartsTable;

/// What a column of the parts table holds.
enum class TColumnKind {
    Text,       ///< one field of the bill of materials per row, at most 255 characters
    Quantity,   ///< the decimal count of the row's components ("Qty" in the header row)
    Designator, ///< the designators of the row's components
};

/// One field of the catalogue.
struct TCatalogueField {
    std::string_view columnName; ///< name in the list of fields to include
    std::string_view sortName;   ///< name in the list of sort fields
    TColumnKind kind;
    int bomPosition; ///< 0-based field position in a bill-of-materials line; -1 when counted
};

/// The 29 fields in catalogue order, the order in which the field lists are first filled.
inline constexpr std::array<TCatalogueField, 29> kFieldCatalogue = {{
    {"Part Type", "Part Type", TColumnKind::Text, 1},
    {"Description", "Description", TColumnKind::Text, 18},
    {"Quantity", "Quantity", TColumnKind::Quantity, -1},
    {"Footprint", "Footprint", TColumnKind::Text, 19},
    {"Designator List", "Designator", TColumnKind::Designator, 0},
    {"Part Field 1", "Part Field 1", TColumnKind::Text, 2},
    {"Part Field 2", "Part Field 2", TColumnKind::Text, 3},
    {"Part Field 3", "Part Field 3", TColumnKind::Text, 4},
    {"Part Field 4", "Part Field 4", TColumnKind::Text, 5},
    {"Part Field 5", "Part Field 5", TColumnKind::Text, 6},
    {"Part Field 6", "Part Field 6", TColumnKind::Text, 7},
    {"Part Field 7", "Part Field 7", TColumnKind::Text, 8},
    {"Part Field 8", "Part Field 8", TColumnKind::Text, 9},
    {"Part Field 9", "Part Field 9", TColumnKind::Text, 10},
    {"Part Field 10", "Part Field 10", TColumnKind::Text, 11},
    {"Part Field 11", "Part Field 11", TColumnKind::Text, 12},
    {"Part Field 12", "Part Field 12", TColumnKind::Text, 13},
    {"Part Field 13", "Part Field 13", TColumnKind::Text, 14},
    {"Part Field 14", "Part Field 14", TColumnKind::Text, 15},
    {"Part Field 15", "Part Field 15", TColumnKind::Text, 16},
    {"Part Field 16", "Part Field 16", TColumnKind::Text, 17},
    {"Library Field 1", "Library Field 1", TColumnKind::Text, 20},
    {"Library Field 2", "Library Field 2", TColumnKind::Text, 21},
    {"Library Field 3", "Library Field 3", TColumnKind::Text, 22},
    {"Library Field 4", "Library Field 4", TColumnKind::Text, 23},
    {"Library Field 5", "Library Field 5", TColumnKind::Text, 24},
    {"Library Field 6", "Library Field 6", TColumnKind::Text, 25},
    {"Library Field 7", "Library Field 7", TColumnKind::Text, 26},
    {"Library Field 8", "Library Field 8", TColumnKind::Text, 27},
}};

/// A column of the parts table, named by its field's catalogue position.
struct TColumnRef {
    int field;
    friend bool operator==(TColumnRef, TColumnRef) = default;
    TColumnKind Kind() const { return kFieldCatalogue[static_cast<std::size_t>(field)].kind; }
};

inline constexpr TColumnRef kQuantityColumn{2};
inline constexpr TColumnRef kDesignatorColumn{4};
inline constexpr TColumnRef kPartField1Column{5};

/// The sort list's name of the designator field; the column lists call it "Designator List".
inline constexpr std::string_view kDesignatorSortName = "Designator";

/// The fields every line of a bill of materials needs: the designator and the 27 text fields.
inline constexpr std::size_t kBomLineFields = 28;

/// The header line of a bill of materials: the title of each of its 28 fields in line order,
/// each in double quotes. The titles are the fields' sort names, so the designator's is
/// "Designator".
std::string BomHeaderLine();

/// Looks a field name up: any of the 29 column names or "Designator", compared exactly
/// (case-sensitive, no trimming). On success `width` receives the column's current width
/// (0 for the designator column); for an unknown name the result is empty and `width` keeps
/// what it held.
std::optional<TColumnRef> GetFieldColumn(const TPartsTable& table, std::string_view name,
                                         int& width);

} // namespace engine
