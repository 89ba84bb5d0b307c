#pragma once

#include "engine/FieldList.h"
#include "engine/PartGroups.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The part groups found the plain way: each line is split and compared with every row in
/// order, field by field, exactly as the grouping rules say. Its cost grows with the number
/// of groups, so the tool never uses it; it is the reference that `TPartsTable` is tested,
/// fuzzed and measured against.
class TReferencePartsTable final : public TPartGroups {
public:
    std::size_t ScanBomLine(const TFieldList& fields) override;
    void ScanLines(std::span<const std::string> lines, std::size_t& scanned) override;

private:
    /// The first row whose 27 text fields equal the line's.
    std::optional<std::size_t> FindRow(const TFieldList& fields) const;

    void LoadTextColumn(std::size_t field, std::vector<std::string>& values) const override;

    // The text values the search compares, filled as rows are added (quantity and
    // designator slots unused).
    std::array<std::vector<std::string>, kFieldCatalogue.size()> columns_;
};

/// The first difference between two tables, described for a person (which column or row,
/// and both values); empty when they hold the same rows, text, quantities, widths and
/// designators in the same order.
std::string TableDifference(const TPartGroups& a, const TPartGroups& b);

} // namespace engine
