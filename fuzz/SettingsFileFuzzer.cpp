// Loads random bytes as a settings file, through the INI service and through the settings-file
// reader, then saves into it and loads it again. Nothing may crash; a load may fail only as the
// API says (false and one warning); and a save keeps every line and section it did not change:
// changing one key through the INI service changes that line alone, and saving the parameters
// form rewrites only the form's four sections.
#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "host/IniFiles.h"
#include "host/InputError.h"
#include "host/LineBreaks.h"
#include "host/Rt_util.h"
#include "minihost/client/UserMessages.h"
#include "settings/PartsListParametersModel.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kTarget = "partslist_settings_fuzzer";

template <class TWhat> void Check(bool condition, const TWhat& what) {
    fuzz_support::Check(condition, kTarget, what);
}

using fuzz_support::TScratchFolder;

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line; LineBreaks::TakeLine(text, line);) {
        lines.emplace_back(line);
    }
    return lines;
}

using TSectionValues = std::vector<std::pair<std::string, std::string>>;
using TVisible = std::map<std::string, TSectionValues>;

// Everything a reader can see: every section (by its folded name) with its keys and values.
TVisible Visible(const IniFiles::TIniFile& ini) {
    TVisible visible;
    for (const std::string& section : ini.ReadSections()) {
        TSectionValues& values = visible[Rt_util::UpperCase(section)];
        for (const std::string& key : ini.ReadSection(section)) {
            values.emplace_back(key, ini.ReadString(section, key, "\x01missing"));
        }
    }
    return visible;
}

// `after` is `before` with lines inserted at one place and at most one line replaced.
bool OneChange(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    return before.size() - head - tail <= 1;
}

// Changes one key of the file through the INI service: only its line may change (or a line,
// or a new section, be added), and every other section and key reads as before.
void ChangeOneKey(const std::string& path, std::uint8_t choice) {
    const std::string before = ReadFile(path);
    std::string section = "FuzzSection";
    std::string key = "FuzzKey";
    TVisible expected;
    {
        IniFiles::TIniFile ini(path);
        expected = Visible(ini);
        const std::vector<std::string> sections = ini.ReadSections();
        if (!sections.empty() && (choice & 1) == 0) {
            section = sections[(choice >> 1) % sections.size()];
            const std::vector<std::string> keys = ini.ReadSection(section);
            if (!keys.empty() && (choice & 0x80) == 0) {
                key = keys[(choice >> 4) % keys.size()];
            }
        }
        try {
            ini.WriteString(section, key, "fuzzed value");
        } catch (const TInputError& error) {
            Check(false,
                  std::string("a name the file holds cannot be written back: ") + error.what());
        }
        Check(ini.ReadString(section, key, "") == "fuzzed value", "the written value is not read");
    }
    const std::string after = ReadFile(path);
    std::string_view beforeText = before;
    std::string_view afterText = after;
    const std::string_view bom = "\xEF\xBB\xBF";
    Check(beforeText.starts_with(bom) == afterText.starts_with(bom), "the byte order mark changed");
    if (beforeText.starts_with(bom)) {
        beforeText.remove_prefix(bom.size());
        afterText.remove_prefix(bom.size());
    }
    Check(OneChange(Lines(beforeText), Lines(afterText)), "lines other than the key's changed");

    const IniFiles::TIniFile reloaded(path);
    TVisible seen = Visible(reloaded);
    Check(reloaded.ReadString(section, key, "") == "fuzzed value", "the value was not saved");
    TSectionValues& changed = seen[Rt_util::UpperCase(section)];
    TSectionValues& was = expected[Rt_util::UpperCase(section)];
    const auto isKey = [&key](const auto& entry) {
        return Rt_util::StringsEqual(entry.first, key, Rt_util::TMatchKind::IgnoreCase);
    };
    changed.erase(std::remove_if(changed.begin(), changed.end(), isKey), changed.end());
    was.erase(std::remove_if(was.begin(), was.end(), isKey), was.end());
    Check(seen == expected, "a section or key the change did not touch was lost or changed");
}

bool IsFormSection(const std::string& folded) {
    return folded == "AVAILABLEFIELDS" || folded == "INCLUDEDFIELDS" || folded == "OUTPUT" ||
           folded == "MISCELLANEOUS";
}

struct TFormState {
    std::vector<std::string> included;
    std::vector<std::string> available;
    int sortIndex;
    std::string separator;
    std::string fileName;
    std::vector<bool> switches;
    bool operator==(const TFormState&) const = default;
};

TFormState StateOf(const TPartsListParametersModel& form) {
    return {form.Included(),
            form.Available(),
            form.SortIndex(),
            form.SeparatorText,
            form.FileName,
            {form.CompressedDesignators, form.GenerateText, form.GenerateCSV, form.PrintHeaders}};
}

// The form as any load must leave it: every field in one of the lists, a sort item, a valid
// separator.
void CheckForm(const TPartsListParametersModel& form) {
    const TPartsListParametersModel fresh;
    std::vector<std::string> all = form.Included();
    all.insert(all.end(), form.Available().begin(), form.Available().end());
    std::sort(all.begin(), all.end());
    std::vector<std::string> catalogue = fresh.Available();
    std::sort(catalogue.begin(), catalogue.end());
    Check(all == catalogue, "a field was lost or doubled");
    Check(form.SortIndex() >= 0 && form.SortIndex() < static_cast<int>(form.SortNames().size()),
          "no sort item");
    const std::string& separator = form.SeparatorText;
    Check(!separator.empty() && separator.size() <= 3 &&
              separator.find_first_not_of("0123456789") == std::string::npos &&
              separator.front() != '0' && std::stoi(separator) <= 255,
          "the separator \"" + separator + "\" is not a code from 1 to 255");
}

// Loads the file into a form (through the settings-file reader), saves the form into it and
// loads it again: the load fails only with a warning, the save keeps every other section and
// the file it wrote loads as the form that was saved.
void LoadAndSave(const std::string& path, std::vector<std::string>& warnings) {
    TVisible others;
    {
        const IniFiles::TIniFile ini(path);
        others = Visible(ini);
        std::erase_if(others, [](const auto& entry) { return IsFormSection(entry.first); });
    }
    TPartsListParametersModel form;
    warnings.clear();
    const bool loaded = ReadParametersFromFile(form, path);
    Check(loaded == warnings.empty(), "a load failed without a warning, or warned and succeeded");
    Check(warnings.size() <= 1, "a load gave more than one warning");
    CheckForm(form);

    SaveParametersToFile(form, path);
    TVisible kept;
    {
        const IniFiles::TIniFile ini(path);
        kept = Visible(ini);
        for (const char* section :
             {"AVAILABLEFIELDS", "INCLUDEDFIELDS", "OUTPUT", "MISCELLANEOUS"}) {
            Check(kept.contains(section),
                  [&] { return std::string("the save did not write ") + section; });
        }
        std::erase_if(kept, [](const auto& entry) { return IsFormSection(entry.first); });
    }
    Check(kept == others, "the save lost or changed a section it does not write");

    TPartsListParametersModel again;
    warnings.clear();
    const bool reloaded = ReadParametersFromFile(again, path);
    Check(reloaded, [&] {
        return "a saved file does not load: " + (warnings.empty() ? "" : warnings.front());
    });
    Check(StateOf(again) == StateOf(form), "a saved file loads as another form");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TScratchFolder folder;
    static std::vector<std::string> warnings;
    static const bool silenced = [] {
        minihost::SetUserMessageHandler(
            [](bool, std::string_view text) { warnings.emplace_back(text); });
        return true;
    }();
    (void)silenced;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = folder.File("main.ini");

    WriteFile(path, bytes);
    ChangeOneKey(path, choice);

    WriteFile(path, bytes);
    LoadAndSave(path, warnings);
    return 0;
}
