#pragma once

#include "engine/FieldCatalogue.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class TPartsTable;

/// The output columns, in output order, with the width of each as the catalogue reported it
/// (0 for the designator column). An entry is empty when its name is not in the catalogue.
struct TOutputColumns {
    std::vector<std::optional<TColumnRef>> columns;
    std::vector<int> widths;
};

/// Looks every included field name up (each cut to 255 characters), in order. Call it after
/// the whole bill of materials is scanned, when the widths are final.
TOutputColumns ResolveOutputColumns(const TPartsTable& table,
                                    const std::vector<std::string>& includedFields);

} // namespace engine
