#pragma once

// What the tests of the parameters form share: the catalogue as a user sees it, arranging a
// form.

#include "settings/PartsListParametersModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// The column list's 29 names in catalogue order.
inline std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names = {"Part Type", "Description", "Quantity", "Footprint",
                                      "Designator List"};
    for (int i = 1; i <= 16; ++i) {
        names.push_back("Part Field " + std::to_string(i));
    }
    for (int i = 1; i <= 8; ++i) {
        names.push_back("Library Field " + std::to_string(i));
    }
    return names;
}

/// The catalogue names that are not in `included`, in catalogue order.
inline std::vector<std::string> CatalogueWithout(const std::vector<std::string>& included) {
    std::vector<std::string> rest;
    for (const std::string& name : CatalogueNames()) {
        if (std::find(included.begin(), included.end(), name) == included.end()) {
            rest.push_back(name);
        }
    }
    return rest;
}

inline std::size_t AvailableIndex(const TPartsListParametersModel& form, std::string_view name) {
    const auto& available = form.Available();
    const auto found = std::find(available.begin(), available.end(), name);
    EXPECT_NE(found, available.end()) << name;
    return static_cast<std::size_t>(found - available.begin());
}

/// Includes the fields one after the other, as a user adding them one by one.
inline void Include(TPartsListParametersModel& form, const std::vector<std::string>& fields) {
    for (const std::string& field : fields) {
        form.SetAvailableSelected(AvailableIndex(form, field), true);
        form.Add();
    }
}

template <typename TSelected>
std::vector<std::size_t> SelectedIndexes(std::size_t size, TSelected selected) {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < size; ++i) {
        if (selected(i)) {
            indexes.push_back(i);
        }
    }
    return indexes;
}

inline std::vector<std::size_t> SelectedIncluded(const TPartsListParametersModel& form) {
    return SelectedIndexes(form.Included().size(),
                           [&](std::size_t i) { return form.IsIncludedSelected(i); });
}

inline std::vector<std::size_t> SelectedAvailable(const TPartsListParametersModel& form) {
    return SelectedIndexes(form.Available().size(),
                           [&](std::size_t i) { return form.IsAvailableSelected(i); });
}

} // namespace testing_support
