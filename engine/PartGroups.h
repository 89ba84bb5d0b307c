#pragma once

#include "engine/DesignatorList.h"
#include "engine/FieldCatalogue.h"
#include "engine/FieldList.h"
#include "host/Rt_util.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The part groups of a bill of materials, one column per catalogue field.
///
/// Row 0 is the header row, made from the header line; every further row is one part group,
/// in the order in which its first component line stands in the file. A group is keyed on
/// its 27 text fields; it counts its components (quantity column) and collects their
/// designators. Text and quantity columns carry a width: the longest value in the column,
/// header row included.
///
/// This class keeps the rows' designators, quantities and widths and the columns as read,
/// and refuses lines that no table may take. How a line finds its group, and where the text
/// values are kept meanwhile, is the derived table's: `TPartsTable` through hash indexes,
/// `TReferencePartsTable` by the plain search.
class TPartGroups {
public:
    virtual ~TPartGroups() = default;

    /// Adds one line, already split: the first line read is the header line. Reads the
    /// fields at positions 0 to 27, each cut to 255 characters, and either counts the line
    /// into the group with the same 27 text fields or appends a new group; returns the row
    /// of that group. Throws TInputError for a line of fewer than 28 fields, for a component
    /// line whose text fields repeat the header line's, and should a group pass 2147483647
    /// components; the table is then unchanged.
    virtual std::size_t ScanBomLine(const TFieldList& fields) = 0;

    /// Adds lines in order, each as `ScanBomLine` adds it split as comma text, with the same
    /// results and errors. On a failure `scanned` holds the number of lines added before the
    /// failing one, and the failure is passed on.
    virtual void ScanLines(std::span<const std::string> lines, std::size_t& scanned) = 0;

    std::size_t RowCount() const { return designators_.size(); }

    /// The values of a text or quantity column, one per row ("Qty" in the header row, the
    /// decimal count in a group row). Throws std::invalid_argument for any other column.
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

protected:
    /// The 27 text fields by catalogue position, in the order rows are compared: part
    /// fields, library fields, then part type, description and footprint.
    static constexpr std::array<std::size_t, 27> kKeyFields = {5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                               14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                               23, 24, 25, 26, 27, 28, 0,  1,  3};

    TPartGroups() = default;
    TPartGroups(const TPartGroups&) = default;
    TPartGroups(TPartGroups&&) = default;
    TPartGroups& operator=(const TPartGroups&) = default;
    TPartGroups& operator=(TPartGroups&&) = default;

    /// The line's value of a catalogue field, cut to a short string.
    static std::string_view LineField(const TFieldList& fields, std::size_t catalogueField) {
        const std::string_view field = fields[kLinePositions[catalogueField]];
        return field.size() <= Rt_util::kShortStringMax
                   ? field
                   : std::string_view(field.data(), Rt_util::kShortStringMax);
    }

    /// The line's designator, cut as `LineField` cuts.
    static std::string_view LineDesignator(const TFieldList& fields) {
        return LineField(fields, static_cast<std::size_t>(kDesignatorColumn.field));
    }

    /// Throws TInputError, saying how many fields there are, for a line too short to add.
    static void RequireLineFields(const TFieldList& fields);

    /// Counts a component into the group at `row`; returns `row`. Throws as `ScanBomLine`
    /// for the header row or a full group, leaving the table unchanged.
    std::size_t CountInto(std::size_t row, std::string_view designator);

    /// Appends the group of a line (the header row when the table is empty) with its first
    /// component; returns its row. The derived table keeps the text values.
    std::size_t AppendRow(const TFieldList& fields, std::string_view designator);

private:
    // Where each catalogue field stands in a line (the quantity's entry is unused).
    static constexpr auto kLinePositions = [] {
        std::array<std::size_t, kFieldCatalogue.size()> positions{};
        for (std::size_t i = 0; i < kFieldCatalogue.size(); ++i) {
            positions[i] = kFieldCatalogue[i].bomPosition < 0
                               ? 0
                               : static_cast<std::size_t>(kFieldCatalogue[i].bomPosition);
        }
        return positions;
    }();

    /// Appends to `values` the text of catalogue field `field` in the rows from
    /// `values.size()` on, up to the last row.
    virtual void LoadTextColumn(std::size_t field, std::vector<std::string>& values) const = 0;

    // The text columns, loaded when first asked for after rows were added (quantity and
    // designator slots unused).
    mutable std::array<std::vector<std::string>, kFieldCatalogue.size()> textColumns_;
    std::vector<TDesignatorList> designators_;
    std::array<int, kFieldCatalogue.size()> widths_{};

    // The quantity column as text, made from the designator counts when asked for after a
    // change: a group's quantity is the number of its designators.
    mutable std::vector<std::string> quantities_;
    mutable bool quantitiesStale_ = false;
};

} // namespace engine
