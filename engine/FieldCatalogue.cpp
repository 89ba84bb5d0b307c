#include "engine/FieldCatalogue.h"

#include "engine/PartsTable.h"

namespace engine {

std::optional<TColumnRef> GetFieldColumn(const TPartsTable& table, std::string_view name,
                                         int& width) {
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

} // namespace engine
