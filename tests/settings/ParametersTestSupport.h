#pragma once

// What the tests of the parameters form share: the catalogue as a user sees it, arranging a
// form, a scratch folder and the messages the user would have seen.

#include "minihost/client/HelpRequests.h"
#include "minihost/client/UserMessages.h"
#include "settings/PartsListParametersModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace partslist_test {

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

/// A folder of its own for one test, removed afterwards.
class TScratchFolder {
public:
    TScratchFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("partslist-") + test->test_suite_name() + "-" +
                           test->name() + "-" + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }

    std::string Write(std::string_view name, std::string_view text) const {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The warnings and errors shown while it lives.
class TShownMessages {
public:
    TShownMessages()
        : previous_(minihost::SetUserMessageHandler([this](bool error, std::string_view text) {
              (error ? errors : warnings).emplace_back(text);
          })) {}
    ~TShownMessages() { minihost::SetUserMessageHandler(previous_); }
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;

    std::vector<std::string> warnings;
    std::vector<std::string> errors;

private:
    minihost::TUserMessageHandler previous_;
};

/// The help topics asked for while it lives, as "file#context".
class THelpAskedFor {
public:
    THelpAskedFor()
        : previous_(minihost::SetHelpListener([this](const minihost::THelpRequest& request) {
              topics.push_back(request.helpFile + "#" + std::to_string(request.context));
          })) {}
    ~THelpAskedFor() { minihost::SetHelpListener(previous_); }
    THelpAskedFor(const THelpAskedFor&) = delete;
    THelpAskedFor& operator=(const THelpAskedFor&) = delete;

    std::vector<std::string> topics;

private:
    minihost::THelpListener previous_;
};

} // namespace partslist_test
