/*
 * Builds the default record: every catalogue column name is available, nothing is included, the
 * header's default separator and sort field are set, and all four switches are on.
 */
#include "settings/VxPartsListParameters.h"

#include "engine/FieldCatalogue.h"

TVxPartsListParameters DefaultPartsListParameters() {
    TVxPartsListParameters parameters;
    for (const auto& field : engine::kFieldCatalogue) {
        parameters.AvailableFields.emplace_back(field.columnName);
    }
    parameters.Separator = kDefaultSeparator;
    parameters.SortField = kDefaultSortField;
    parameters.CompressedDesignators = true;
    parameters.GenerateText = true;
    parameters.GenerateCSV = true;
    parameters.PrintHeaders = true;
    return parameters;
}
