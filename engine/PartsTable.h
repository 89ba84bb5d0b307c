#pragma once

#include "engine/DesignatorList.h"
#include "engine/FieldCatalogue.h"
#include "engine/FieldList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// How `ScanBomLine` finds the group of a line. Both give the same table; the linear search
/// is the plain reference that the hash index is measured and tested against.
enum class TGroupLookup { HashIndex, LinearSearch };

/// The part groups of a bill of materials, one column per catalogue field.
///
/// Row 0 is the header row, made from the header line; every further row is one part group,
/// in the order in which its first component line stands in the file. A group is keyed on
/// its 27 text fields; it counts its components (quantity column) and collects their
/// designators. Text and quantity columns carry a width: the longest value in the column,
/// header row included.
class TPartsTable {
public:
    explicit TPartsTable(TGroupLookup lookup = TGroupLookup::HashIndex);

    /// Adds one line, already split: the first line read is the header line. Reads the
    /// fields at positions 0 to 27, each cut to 255 characters, and either counts the line
    /// into the group with the same 27 text fields or appends a new group.
    /// Throws std::out_of_range for a line of fewer than 28 fields and std::invalid_argument
    /// for a component line whose text fields repeat the header line's (std::overflow_error
    /// should a group pass 2147483647 components); the table is then unchanged.
    void ScanBomLine(const TFieldList& fields);

    std::size_t RowCount() const { return designators_.size(); }

    /// The values of a text or quantity column, one per row.
    const std::vector<std::string>& StringColumn(TColumnRef column) const;

    /// One value of a text or quantity column.
    const std::string& Text(TColumnRef column, std::size_t row) const {
        return StringColumn(column)[row];
    }

    TDesignatorList& Designators(std::size_t row) { return designators_[row]; }
    const TDesignatorList& Designators(std::size_t row) const { return designators_[row]; }

    /// The longest value of a text or quantity column; 0 for the designator column and for
    /// an empty table.
    int ColumnWidth(TColumnRef column) const {
        return widths_[static_cast<std::size_t>(column.field)];
    }

private:
    static constexpr std::size_t kFieldCount = 29;
    static constexpr std::size_t kLineFields = 28;

    using TLineKey = std::array<std::string_view, kFieldCount>;

    std::size_t FindRow(const TLineKey& key, std::uint64_t hash) const;
    bool RowEquals(std::size_t row, const TLineKey& key) const;
    void CountInto(std::size_t row, std::string_view designator);
    void AppendRow(const TLineKey& key, std::uint64_t hash, std::string_view designator);
    void IndexRow(std::size_t row);
    void GrowIndex();

    TGroupLookup lookup_;
    std::array<std::vector<std::string>, kFieldCount> columns_; // designator slot unused
    std::vector<TDesignatorList> designators_;
    std::array<int, kFieldCount> widths_{};

    // Open addressing over the rows' key hashes: 0 marks a free slot, else row + 1.
    std::vector<std::uint64_t> rowHashes_;
    std::vector<std::uint32_t> slots_;
};

} // namespace engine
