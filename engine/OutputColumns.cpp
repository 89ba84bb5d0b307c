/*
 * Resolves each included field name, cut by ShortString, to a catalogue column in order.
 * GetFieldColumn writes that column's width into the matching slot of the widths, which are sized
 * beforehand.
 */
#include "engine/OutputColumns.h"

#include "engine/PartsTable.h"
#include "host/Rt_util.h"

namespace engine {

TOutputColumns ResolveOutputColumns(const TPartsTable& table,
                                    const std::vector<std::string>& includedFields) {
    TOutputColumns output;
    output.columns.reserve(includedFields.size());
    output.widths.assign(includedFields.size(), 0);
    for (std::size_t i = 0; i < includedFields.size(); ++i) {
        output.columns.push_back(
            GetFieldColumn(table, Rt_util::ShortString(includedFields[i]), output.widths[i]));
    }
    return output;
}

} // namespace engine
