/*
 * Reads and writes the parameters form as an INI file with the sections AvailableFields,
 * IncludedFields, Output and Miscellaneous. On reading, `ReadParametersFromFile` checks that the
 * file exists, then `ReadForm` empties the Included list, rebuilds it field by field, checks the
 * Available section against the result, reads the switches, sort item and separator, and gathers
 * one warning line per kind of problem. On saving, `WriteForm` runs inside `TIniFile::Update`,
 * erasing each section before rewriting it. Both directions walk the same `kSwitches` table, so
 * each key stays paired with its member.
 */
#include "settings/SettingsFile.h"

#include "engine/FieldCatalogue.h"
#include "host/IniFiles.h"
#include "host/Rt_messages.h"
#include "host/Rt_util.h"
#include "settings/DecimalNumber.h"
#include "settings/VxPartsListParameters.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kAvailableSection = "AvailableFields";
constexpr std::string_view kIncludedSection = "IncludedFields";
constexpr std::string_view kOutputSection = "Output";
constexpr std::string_view kMiscellaneousSection = "Miscellaneous";
constexpr std::string_view kCountKey = "Count";
constexpr std::string_view kFileNameKey = "FileName";
constexpr std::string_view kSortKey = "SortOnField";
constexpr std::string_view kSeparatorKey = "Separator";

constexpr std::string_view kIncludedWarning =
    "There was one or more invalid Included Fields in the input file";
constexpr std::string_view kAvailableWarning =
    "There was one or more invalid Available Fields in the input file";
constexpr std::string_view kSortWarning = "The Sort Field was invalid in the input file";
constexpr std::string_view kSeparatorWarning =
    "The separator character was not a number between 1 and 255 inclusive";
constexpr std::string_view kUnreadableWarning = "The parameter file could not be read";

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kDefaultSeparatorText = "32";

// A switch of the form with its key in the Output section.
struct TSwitch {
    std::string_view key;
    // A pointer to member lets one loop read or write every switch through `form.*value`.
    bool TPartsListParametersModel::*value;
};

constexpr std::array<TSwitch, 4> kSwitches = {{
    {"CompressedDesignators", &TPartsListParametersModel::CompressedDesignators},
    {"GenerateText", &TPartsListParametersModel::GenerateText},
    {"GenerateCSV", &TPartsListParametersModel::GenerateCSV},
    {"PrintHeaders", &TPartsListParametersModel::PrintHeaders},
}};

// No file of the catalogue can name more fields than the catalogue has, so a larger count
// is read no further than that.
constexpr long kCatalogueSize = static_cast<long>(engine::kFieldCatalogue.size());

std::string FieldKey(long number) {
    // Keys are numbered from 1, so `FieldKey(3)` gives "Field3".
    return "Field" + std::to_string(number);
}

std::optional<std::size_t> Find(const std::vector<std::string>& list, std::string_view text) {
    // The match is exact and case-sensitive, so a field spelt in another case is not found here.
    const auto found = std::find(list.begin(), list.end(), text);
    if (found == list.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - list.begin());
}

bool IsFalse(const std::string& value) {
    // Only "false" in any case turns a switch off; an empty or other value leaves it on.
    return Rt_util::UpperCase(value) == "FALSE";
}

std::optional<long> SeparatorCode(const std::string& text) {
    const std::optional<long> number = ParseDecimal(text);
    // Anything that does not parse, and any number outside 1 to 255 inclusive, is rejected; for
    // example, 0 and 256 both give nullopt.
    if (!number || *number < 1 || *number > 255) {
        return std::nullopt;
    }
    return number;
}

void EmptyIncludedList(TPartsListParametersModel& form) {
    for (std::size_t i = 0; i < form.Included().size(); ++i) {
        // Selects every entry without touching the Up/Down enabling. `Remove` then returns them
        // all to their catalogue places, so Available again holds the whole catalogue.
        form.MarkIncludedSelected(i, true);
    }
    form.Remove();
}

// True when every named field was in the Available list and has been moved over.
bool ReadIncludedFields(const IniFiles::TIniFile& ini, TPartsListParametersModel& form) {
    const long count = ini.ReadInteger(kIncludedSection, kCountKey, 0);
    // A count above the catalogue size is flagged but its first entries are still read. A zero or
    // negative count reads nothing and stays valid.
    bool valid = count <= kCatalogueSize;
    for (long i = 1; i <= std::min(count, kCatalogueSize); ++i) {
        const std::string field = ini.ReadString(kIncludedSection, FieldKey(i), "");
        // Fails for an unknown name and for a name repeated from an earlier key, since that field
        // has already left the Available list.
        if (const std::optional<std::size_t> at = Find(form.Available(), field)) {
            // Selecting and adding one field at a time keeps the file's order. `Add` appends in
            // Available-list order, so selecting all the fields first would reorder them. This
            // relies on `ClearAll` having left nothing else selected.
            form.SetAvailableSelected(*at, true);
            form.Add();
        } else {
            valid = false;
        }
    }
    return valid;
}

// The Available section only confirms the list; it never changes it.
bool AvailableFieldsMatch(const IniFiles::TIniFile& ini, const TPartsListParametersModel& form) {
    const long count = ini.ReadInteger(kAvailableSection, kCountKey, 0);
    // The count must match what remains after the Included fields moved out; for example, 24 when
    // 5 of 29 were included.
    if (count != static_cast<long>(form.Available().size())) {
        return false;
    }
    bool valid = true;
    for (long i = 1; i <= count; ++i) {
        if (!Find(form.Available(), ini.ReadString(kAvailableSection, FieldKey(i), ""))) {
            valid = false;
        }
    }
    return valid;
}

// Reads the file into the form; the result is the warning text, empty when all was valid.
std::string ReadForm(TPartsListParametersModel& form, const std::string& fileName) {
    const IniFiles::TIniFile ini(fileName);
    // After these two calls, Available holds the full catalogue with no selection, which is the
    // starting point `ReadIncludedFields` needs.
    EmptyIncludedList(form);
    form.ClearAll();
    const bool includedValid = ReadIncludedFields(ini, form);
    const bool availableValid = AvailableFieldsMatch(ini, form);

    form.FileName = ini.ReadString(kOutputSection, kFileNameKey, "");
    for (const TSwitch& option : kSwitches) {
        // The "True" default leaves a switch on when its key is missing.
        form.*option.value = !IsFalse(ini.ReadString(kOutputSection, option.key, "True"));
    }

    const std::string sortField =
        ini.ReadString(kMiscellaneousSection, kSortKey, kDefaultSortField);
    // A name not in the sort list falls back to the default's position. `sortAt` stays empty, so
    // the sort warning below is still given.
    const std::optional<std::size_t> sortAt = Find(form.SortNames(), sortField);
    form.SetSortIndex(static_cast<int>(
        sortAt.value_or(*Find(form.SortNames(), std::string_view(kDefaultSortField)))));

    // The form's separator field holds three digits: "0032" as written would lose its last
    // one and silently become 3, so a valid code goes in as its plain number.
    const std::optional<long> separator =
        SeparatorCode(ini.ReadString(kMiscellaneousSection, kSeparatorKey, kDefaultSeparatorText));
    const bool separatorValid = separator.has_value();
    // For example, "0032" and "+32" both store "32", while "300" stores the default and sets the
    // separator warning.
    form.SeparatorText =
        separatorValid ? std::to_string(*separator) : std::string(kDefaultSeparatorText);

    // Warnings follow a fixed order, and each of the first three ends in CRLF. The separator
    // warning is last and has no break after it.
    std::string warning;
    if (!includedValid) {
        warning.append(kIncludedWarning).append(kLineBreak);
    }
    if (!availableValid) {
        warning.append(kAvailableWarning).append(kLineBreak);
    }
    if (!sortAt) {
        warning.append(kSortWarning).append(kLineBreak);
    }
    if (!separatorValid) {
        warning.append(kSeparatorWarning);
    }
    return warning;
}

void WriteList(IniFiles::TIniFile& ini, std::string_view section,
               const std::vector<std::string>& entries) {
    // Erasing first keeps keys of an earlier, longer list from lingering; for example, Field20
    // left from a save that had 20 fields.
    ini.EraseSection(section);
    ini.WriteInteger(section, kCountKey, static_cast<long>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ini.WriteString(section, FieldKey(static_cast<long>(i) + 1), entries[i]);
    }
}

void WriteForm(IniFiles::TIniFile& ini, const TPartsListParametersModel& form) {
    WriteList(ini, kAvailableSection, form.Available());
    WriteList(ini, kIncludedSection, form.Included());

    ini.EraseSection(kOutputSection);
    ini.WriteString(kOutputSection, kFileNameKey, form.FileName);
    for (const TSwitch& option : kSwitches) {
        ini.WriteString(kOutputSection, option.key, form.*option.value ? "True" : "False");
    }

    ini.EraseSection(kMiscellaneousSection);
    const int sortIndex = form.SortIndex();
    // With no current sort item, an empty value is written, and a later read looks it up like any
    // other name.
    ini.WriteString(kMiscellaneousSection, kSortKey,
                    sortIndex < 0 ? std::string()
                                  : form.SortNames()[static_cast<std::size_t>(sortIndex)]);
    // Written as the field shows it, blanks included, for example "32 ".
    ini.WriteString(kMiscellaneousSection, kSeparatorKey, form.SeparatorText);
}

} // namespace

bool ReadParametersFromFile(TPartsListParametersModel& form, const std::string& fileName) {
    std::error_code error;
    // The error_code overload reports a path that cannot be inspected as false instead of
    // throwing. Directories also give false here.
    if (!std::filesystem::is_regular_file(fileName, error)) {
        return false;
    }
    std::string warning;
    try {
        // `ReadForm` changes the form as it goes, so an exception partway through leaves the
        // changes made up to then.
        warning = ReadForm(form, fileName);
    } catch (const std::exception&) {
        // The file vanished or could not be read after all: a load that failed, like any other.
        warning = kUnreadableWarning;
    }
    if (warning.empty()) {
        return true;
    }
    // All the problems go out in one warning, however many lines it has.
    Rt_util::ShowWarning(Rt_util::ShortString(warning));
    return false;
}

void SaveParametersToFile(const TPartsListParametersModel& form, const std::string& fileName) {
    try {
        IniFiles::TIniFile ini(fileName);
        ini.Update([&form](IniFiles::TIniFile& batch) { WriteForm(batch, form); });
    } catch (const std::exception&) {
        // Saving is a convenience: a file that cannot be written keeps what it held before.
    }
}
