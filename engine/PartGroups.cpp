/*
 * Keeps the bookkeeping every parts table shares: each row's designators, the column widths, the
 * quantity column as text, and the refusals of lines. A derived table decides where a line
 * belongs, then calls CountInto for an existing group or AppendRow for a new one. Both mark the
 * quantities stale, so StringColumn rebuilds them when next asked. Text columns come from the
 * derived LoadTextColumn, which loads only the rows added since the last call.
 */
#include "engine/PartGroups.h"

#include "host/InputError.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// Keeps a width at the largest length seen.
void Raise(int& width, std::size_t length) {
    if (static_cast<int>(length) > width) {
        width = static_cast<int>(length);
    }
}

// The decimal digits of a value: 0 gives 1, and 1000 gives 4.
std::size_t Digits(std::size_t value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

constexpr auto kQuantityField = static_cast<std::size_t>(kQuantityColumn.field);

} // namespace

const std::vector<std::string>& TPartGroups::StringColumn(TColumnRef column) const {
    if (column.field < 0 || static_cast<std::size_t>(column.field) >= kFieldCatalogue.size() ||
        column.Kind() == TColumnKind::Designator) {
        throw std::invalid_argument("column " + std::to_string(column.field) +
                                    " of the parts table holds no text");
    }
    if (column != kQuantityColumn) {
        auto& values = textColumns_[static_cast<std::size_t>(column.field)];
        // Rows are never removed, so a column shorter than the table lacks just the new rows, and
        // LoadTextColumn appends from values.size().
        if (values.size() < RowCount()) {
            values.reserve(RowCount());
            LoadTextColumn(static_cast<std::size_t>(column.field), values);
        }
        return values;
    }
    if (quantitiesStale_) {
        quantities_.resize(RowCount());
        for (std::size_t row = 0; row < RowCount(); ++row) {
            quantities_[row] = row == 0 ? "Qty" : std::to_string(designators_[row].Count());
        }
        quantitiesStale_ = false;
    }
    return quantities_;
}

void TPartGroups::RequireLineFields(const TFieldList& fields) {
    if (fields.Count() < kBomLineFields) {
        throw TInputError("the line has " + std::to_string(fields.Count()) +
                          (fields.Count() == 1 ? " field" : " fields") +
                          "; every line of a bill of materials needs at least " +
                          std::to_string(kBomLineFields));
    }
}

std::size_t TPartGroups::CountInto(std::size_t row, std::string_view designator) {
    if (row == 0) {
        throw TInputError("\"Qty\" is not a quantity: a component line repeats every field of "
                          "the header line but the designator");
    }
    TDesignatorList& designators = designators_[row];
    // Checked before Add, so a full group leaves the table unchanged.
    if (designators.Count() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw TInputError("a part group holds more than 2147483647 components");
    }
    designators.Add(designator);
    quantitiesStale_ = true;
    // The width follows the new count: the tenth component raises it to 2.
    Raise(widths_[kQuantityField], Digits(designators.Count()));
    return row;
}

std::size_t TPartGroups::AppendRow(const TFieldList& fields, std::string_view designator) {
    const bool header = RowCount() == 0;
    for (const std::size_t field : kKeyFields) {
        Raise(widths_[field], LineField(fields, field).size());
    }
    // The header holds "Qty", 3 characters wide; a new group's count of 1 takes 1 digit.
    Raise(widths_[kQuantityField], header ? 3 : 1);
    designators_.emplace_back().Add(designator);
    quantitiesStale_ = true;
    return RowCount() - 1;
}

} // namespace engine
