#pragma once

#include "engine/DesignatorList.h"
#include "engine/FieldCatalogue.h"
#include "engine/FieldList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

    /// Splits one line of the bill of materials as comma text and adds it as `ScanBomLine`
    /// does, with the same results and errors. With the hash index, a line whose text after
    /// the designator repeats, byte for byte, that of the line which created a group is
    /// counted into that group without being split again: equal text splits into equal fields.
    void ScanLine(std::string_view line);

    /// Adds lines in order, as `ScanLine` does for each; seeing several lines at once lets
    /// the memory of their groups load together. On a failure `scanned` holds the number of
    /// lines added before the failing one, and the failure is passed on.
    void ScanLines(std::span<const std::string> lines, std::size_t& scanned);

    std::size_t RowCount() const { return designators_.size(); }

    /// The values of a text or quantity column, one per row ("Qty" in the header row, the
    /// decimal count in a group row).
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
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    // Open addressing over keys held back to back in one buffer, each entry a header (hash,
    // row, size) followed by the key, so that a lookup touches a slot and one entry.
    struct TKeyIndex {
        std::string entries;
        std::vector<std::uint64_t> slots; // hash tag and 1 + offset of an entry; 0 is free
        std::size_t count = 0;

        /// The row of the entry whose key is `key`, or kNoRow.
        std::size_t Find(std::string_view key, std::uint64_t hash) const;
        /// Adds an entry; returns where it lies in `entries`.
        std::size_t Add(std::string_view key, std::uint64_t hash, std::size_t row);
        /// Hints that a lookup of `hash` follows: loads its slot, then its entry.
        void PrefetchSlot(std::uint64_t hash) const;
        void PrefetchEntry(std::uint64_t hash) const;
        /// The row of the first entry probed for `hash`, unverified: a hint only.
        std::size_t LikelyRow(std::uint64_t hash) const;
        /// The key of the entry at `offset`.
        std::string_view KeyAt(std::size_t offset) const;
        void Place(std::uint64_t hash, std::size_t offset);
        void Grow();
    };

    std::size_t FindRowLinear(const TFieldList& fields) const;
    void RememberTail(std::string_view tail, std::size_t row);
    void ScanTail(std::string_view line, const std::uint64_t* knownHash);
    void CountInto(std::size_t row, std::string_view designator);
    void AppendRow(const TFieldList& fields, std::string_view designator);

    TGroupLookup lookup_;
    // The text columns (quantity and designator slots unused). With the hash index the
    // values stay packed in the group keys until a column is asked for; the linear search
    // compares against the columns, so it fills them as rows are added.
    mutable std::array<std::vector<std::string>, kFieldCount> columns_;
    std::vector<std::size_t> rowKeys_; // where each row's entry lies in groups_
    std::vector<TDesignatorList> designators_;
    std::array<int, kFieldCount> widths_{};

    // The quantity column as text, made from the designator counts when asked for after a
    // change: a group's quantity is the number of its designators.
    mutable std::vector<std::string> quantities_;
    mutable bool quantitiesStale_ = false;

    // Each row's 27 text fields packed into one key (a length byte before each field), so
    // that a line is hashed once and compared with one memcmp.
    TKeyIndex groups_;
    std::string lineKey_;
    // The text after the designator of the line that created each group, and of the line
    // read last with its group.
    TKeyIndex lineTails_;
    std::string previousTail_;
    std::size_t previousRow_ = kNoRow;
    std::size_t scannedRow_ = kNoRow; // the row the last scanned line went to
    TFieldList fields_;
    TFieldList lookAhead_;
};

} // namespace engine
