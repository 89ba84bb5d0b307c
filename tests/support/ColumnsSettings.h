#pragma once

#include "settings/PartsListParametersModel.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// Saves the settings file `path` as a user saves it from the parameters dialog after
/// adding `columns` (names of the available fields) in that order and choosing the sort field
/// at `sortIndex` of the dialog's list (none: the dialog's own choice).
inline void SaveColumnsSettings(const std::string& path, const std::vector<std::string>& columns,
                                std::optional<int> sortIndex = std::nullopt) {
    TPartsListParametersModel form;
    for (const std::string& name : columns) {
        const auto& available = form.Available();
        const auto at = std::find(available.begin(), available.end(), name);
        form.SetAvailableSelected(static_cast<std::size_t>(at - available.begin()), true);
        form.Add();
    }
    if (sortIndex) {
        form.SetSortIndex(*sortIndex);
    }
    SaveParametersToFile(form, path);
}

} // namespace testing_support
