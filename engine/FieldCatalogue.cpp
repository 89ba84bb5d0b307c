/*
 * Maps field names to table columns and builds the bill-of-materials header, both from
 * kFieldCatalogue, whose index is the column number.
 */
#include "engine/FieldCatalogue.h"

#include "engine/CsvText.h"
#include "engine/PartsTable.h"

namespace engine {

std::optional<TColumnRef> GetFieldColumn(const TPartsTable& table, std::string_view name,
                                         int& width) {
    // The designator is matched by its sort name first, because no column name equals
    // "Designator"; its width is 0.
    if (name == kDesignatorSortName) {
        width = 0;
        return kDesignatorColumn;
    }
    for (std::size_t i = 0; i < kFieldCatalogue.size(); ++i) {
        if (kFieldCatalogue[i].columnName == name) {
            const TColumnRef column{static_cast<int>(i)};
            width = table.ColumnWidth(column);
            return column;
        }
    }
    return std::nullopt;
}

std::string BomHeaderLine() {
    // Each field with a bomPosition fills its slot. Quantity (-1) is skipped, so the 28 slots hold
    // the designator and the 27 text fields.
    std::array<std::string_view, kBomLineFields> titles{};
    for (const TCatalogueField& field : kFieldCatalogue) {
        if (field.bomPosition >= 0) {
            titles[static_cast<std::size_t>(field.bomPosition)] = field.sortName;
        }
    }
    std::string line;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        AppendQuoted(line, titles[i]);
    }
    return line;
}

} // namespace engine
