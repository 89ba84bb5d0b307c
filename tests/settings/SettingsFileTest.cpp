/*
 * Exercises ReadParametersFromFile and SaveParametersToFile, which move a
 * TPartsListParametersModel to and from an INI-style file with AvailableFields, IncludedFields,
 * Output and Miscellaneous sections. Each test builds file text with the CR LF helpers below,
 * writes it into a temporary folder and checks the form afterwards, while TShownMessages gathers
 * the warnings and errors shown. A read returns true only when nothing was invalid: each kind of
 * problem adds one line to a single warning, and rejected values fall back to defaults. Saves are
 * checked byte for byte, including the file left untouched when a save fails.
 */
#include "settings/SettingsFile.h"

#include "ParametersTestSupport.h"
#include "host/IniFiles.h"
#include "settings/FillParameters.h"
#include "support/ShownMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>

namespace {

using namespace testing_support;
using Names = std::vector<std::string>;

// Three of the lines end in CR LF and the separator line does not, so AllFourProblems expects them
// joined in the order included, available, sort, separator, with no trailing line break.
const std::string kIncludedLine =
    "There was one or more invalid Included Fields in the input file\r\n";
const std::string kAvailableLine =
    "There was one or more invalid Available Fields in the input file\r\n";
const std::string kSortLine = "The Sort Field was invalid in the input file\r\n";
const std::string kSeparatorLine =
    "The separator character was not a number between 1 and 255 inclusive";

// A list section with its count, which is the number of fields unless given.
std::string ListSection(const std::string& section, const Names& fields,
                        const std::string& count = "") {
    // Keys are numbered from 1, so ListSection("IncludedFields", {"Quantity"}) gives
    // "[IncludedFields]\r\nCount=1\r\nField1=Quantity\r\n". A non-empty count replaces only the
    // Count value, so the fields written can disagree with it.
    std::string text = "[" + section +
                       "]\r\nCount=" + (count.empty() ? std::to_string(fields.size()) : count) +
                       "\r\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += "Field" + std::to_string(i + 1) + "=" + fields[i] + "\r\n";
    }
    return text;
}

std::string AvailableWithout(const Names& included) {
    // Lists the catalogue minus the included fields, in catalogue order.
    return ListSection("AvailableFields", CatalogueWithout(included));
}

// Both list sections of a file that includes `fields`.
std::string Lists(const Names& fields) {
    // Available comes first, as a save writes it, though reads accept sections in any order.
    return AvailableWithout(fields) + ListSection("IncludedFields", fields);
}

std::string Miscellaneous(const std::string& keys) {
    return "[Miscellaneous]\r\n" + keys;
}

// The defaults describe a read that applies nothing: no warning, nothing included, sort on "Part
// Field 1", separator "32", no output file name and all four switches ticked.
struct ReadCase {
    const char* name;
    std::string file;
    std::string warning = "";
    Names included = {};
    std::string sortName = "Part Field 1";
    std::string separator = "32";
    std::string fileName = "";
    std::array<bool, 4> switches = {true, true, true, true};
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadingASettingsFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingASettingsFile, SetsTheFormAndWarnsOfInvalidValues) {
    const ReadCase& c = GetParam();
    const TempDir folder;
    const TShownMessages shown;
    TPartsListParametersModel form;
    // The form starts with two fields included and separator "7  ", so each expected value proves
    // that the file or a default replaced it. An absent or rejected separator ends as "32",
    // without the fresh form's trailing space.
    Include(form, {"Library Field 3", "Part Field 7"});
    form.SeparatorText = "7  ";

    // The result must be true exactly when the case expects no warning.
    EXPECT_EQ(ReadParametersFromFile(form, folder.Write("Settings.pls", c.file)),
              c.warning.empty());

    EXPECT_EQ(shown.warnings, c.warning.empty() ? Names{} : Names{c.warning});
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_EQ(form.Included(), c.included);
    // Available is always the catalogue minus what was included, even when the file's own
    // Available section was reordered, miscounted, wrong or absent.
    EXPECT_EQ(form.Available(), CatalogueWithout(c.included));
    // Even after a rejected sort name, the sort index must point at a real entry: the default
    // "Part Field 1".
    ASSERT_GE(form.SortIndex(), 0);
    // Sort names must match SortNames exactly. Lower case fails, and so does "Designator List",
    // whose sort entry reads "Designator"; both give the sort warning.
    EXPECT_EQ(form.SortNames()[static_cast<std::size_t>(form.SortIndex())], c.sortName);
    // A separator from 1 to 255 is accepted with any number of leading zeros or a plus sign and
    // stored as the plain number, so "0032" gives "32". The values 0, 256, "3 2" and empty give
    // the separator warning and "32".
    EXPECT_EQ(form.SeparatorText, c.separator);
    EXPECT_EQ(form.FileName, c.fileName);
    // Only the text false, in any case and with blanks around it, clears a switch; "0", "No" and
    // an empty value leave it ticked.
    EXPECT_EQ((std::array<bool, 4>{form.CompressedDesignators, form.GenerateText, form.GenerateCSV,
                                   form.PrintHeaders}),
              c.switches);
}

const Names kSomeFields = {"Quantity", "Part Type", "Designator List"};

// Section and key names match in any case and order, and blanks around values are trimmed.
// Included names that are in the wrong case, the sort-only "Designator", empty, misspelled or
// repeated are dropped with the Included warning, and Field0 is ignored. A count far above the
// catalogue still yields the listed fields, with a warning, while a count beyond a long or a
// negative one reads nothing, silently. The binary case passes its length, 22, so the zero bytes
// stay in the string.
INSTANTIATE_TEST_SUITE_P(
    SettingsFile, ReadingASettingsFile,
    ::testing::Values(
        ReadCase{.name = "EveryValueSet",
                 .file = Lists(kSomeFields) +
                         "[Output]\r\nFileName=Parts.txt\r\nCompressedDesignators=False\r\n"
                         "GenerateText=True\r\nGenerateCSV=False\r\nPrintHeaders=True\r\n" +
                         Miscellaneous("SortOnField=Designator\r\nSeparator=9\r\n"),
                 .included = kSomeFields,
                 .sortName = "Designator",
                 .separator = "9",
                 .fileName = "Parts.txt",
                 .switches = {false, true, false, true}},
        ReadCase{.name = "MissingValuesTakeTheirDefaults",
                 .file = Lists({"Quantity"}),
                 .included = {"Quantity"}},
        ReadCase{.name = "NamesInAnyCaseSectionsInAnyOrderBlankLinesAndOtherContent",
                 .file = "; a comment\r\n[Other]\r\nKey=Value\r\n\r\n"
                         "[miscellaneous]\r\nSEPARATOR = 12 \r\n\r\n[includedfields]\r\n"
                         "field2=Part Type\r\ncount=2\r\nFIELD1=Quantity\r\n\r\n" +
                         AvailableWithout({"Quantity", "Part Type"}),
                 .included = {"Quantity", "Part Type"},
                 .separator = "12"},
        ReadCase{.name = "EveryFieldIncludedNeedsNoAvailableSection",
                 .file = ListSection("IncludedFields", CatalogueNames()),
                 .included = CatalogueNames()},
        ReadCase{.name = "NoAvailableSectionWithFieldsLeftOver",
                 .file = ListSection("IncludedFields", {"Quantity"}),
                 .warning = kAvailableLine,
                 .included = {"Quantity"}},
        ReadCase{.name = "AvailableFieldsInAnotherOrder",
                 .file = ListSection("AvailableFields",
                                     [] {
                                         // A reversed list of the leftover fields reads without a
                                         // warning, and Available still comes back in catalogue
                                         // order.
                                         Names rest = CatalogueWithout({"Quantity"});
                                         std::reverse(rest.begin(), rest.end());
                                         return rest;
                                     }()) +
                         ListSection("IncludedFields", {"Quantity"}),
                 .included = {"Quantity"}},
        ReadCase{.name = "AvailableCountDiffers",
                 .file = AvailableWithout({}) + ListSection("IncludedFields", {"Quantity"}),
                 .warning = kAvailableLine,
                 .included = {"Quantity"}},
        ReadCase{.name = "AvailableFieldUnknown",
                 .file = ListSection("AvailableFields",
                                     [] {
                                         // One unknown name in an otherwise full Available list
                                         // gives the Available warning and leaves nothing
                                         // included.
                                         Names rest = CatalogueNames();
                                         rest[3] = "Foot Print";
                                         return rest;
                                     }()),
                 .warning = kAvailableLine},
        ReadCase{.name = "IncludedFieldNamedTwice",
                 .file = AvailableWithout({"Quantity"}) +
                         ListSection("IncludedFields", {"Quantity", "Quantity"}),
                 .warning = kIncludedLine,
                 .included = {"Quantity"}},
        ReadCase{.name = "IncludedFieldsWrongCaseSortNameOrEmptyAreSkipped",
                 .file = AvailableWithout({"Quantity"}) +
                         ListSection("IncludedFields",
                                     {"part type", "Designator", "Quantity", "", "PartType"}),
                 .warning = kIncludedLine,
                 .included = {"Quantity"}},
        ReadCase{.name = "KeysAreNumberedFromOne",
                 .file = AvailableWithout({"Quantity"}) +
                         "[IncludedFields]\r\nCount=1\r\nField0=Part Type\r\nField1=Quantity\r\n",
                 .included = {"Quantity"}},
        ReadCase{.name = "HugeIncludedCountReadsNoMoreThanTheCatalogue",
                 .file = AvailableWithout(kSomeFields) +
                         ListSection("IncludedFields", kSomeFields, "1000000000"),
                 .warning = kIncludedLine,
                 .included = kSomeFields},
        ReadCase{.name = "IncludedCountBeyondALong",
                 .file = AvailableWithout({}) +
                         ListSection("IncludedFields", {"Quantity"}, "99999999999999999999999")},
        ReadCase{.name = "NegativeIncludedCount",
                 .file = AvailableWithout({}) + ListSection("IncludedFields", {"Quantity"}, "-5")},
        ReadCase{.name = "OnlyFalseInAnyCaseUnticks",
                 .file = Lists({}) + "[Output]\r\nCompressedDesignators=  fAlSe  \r\n"
                                     "GenerateText=0\r\nGenerateCSV=No\r\nPrintHeaders=\r\n",
                 .switches = {false, true, true, true}},
        ReadCase{.name = "FalseUnticksEachBox",
                 .file = Lists({}) + "[Output]\r\nCompressedDesignators=FALSE\r\n"
                                     "GenerateText=false\r\nGenerateCSV=False\r\n"
                                     "PrintHeaders=false\r\n",
                 .switches = {false, false, false, false}},
        ReadCase{.name = "Separator255",
                 .file = Lists({}) + Miscellaneous("Separator=255\r\n"),
                 .separator = "255"},
        ReadCase{.name = "SeparatorWithLeadingZeros",
                 .file = Lists({}) + Miscellaneous("Separator=0032\r\n"),
                 .separator = "32"},
        ReadCase{.name = "SeparatorWithAPlusSign",
                 .file = Lists({}) + Miscellaneous("Separator=+44\r\n"),
                 .separator = "44"},
        ReadCase{.name = "SeparatorWithMoreZerosThanALongHasDigits",
                 .file = Lists({}) + Miscellaneous("Separator=+00000000000000000000000255\r\n"),
                 .separator = "255"},
        ReadCase{.name = "SeparatorZero",
                 .file = Lists({}) + Miscellaneous("Separator=0\r\n"),
                 .warning = kSeparatorLine},
        ReadCase{.name = "Separator256",
                 .file = Lists({}) + Miscellaneous("Separator=256\r\n"),
                 .warning = kSeparatorLine},
        ReadCase{.name = "SeparatorNotANumber",
                 .file = Lists({}) + Miscellaneous("Separator=3 2\r\n"),
                 .warning = kSeparatorLine},
        ReadCase{.name = "SeparatorEmpty",
                 .file = Lists({}) + Miscellaneous("Separator=\r\n"),
                 .warning = kSeparatorLine},
        ReadCase{.name = "SortFieldInLowerCase",
                 .file = Lists({}) + Miscellaneous("SortOnField=part field 1\r\n"),
                 .warning = kSortLine},
        ReadCase{.name = "SortFieldWithTheColumnListsName",
                 .file = Lists({}) + Miscellaneous("SortOnField=Designator List\r\n"),
                 .warning = kSortLine},
        ReadCase{.name = "AllFourProblems",
                 .file = ListSection("IncludedFields", {"Designator"}) +
                         Miscellaneous("SortOnField=Nothing\r\nSeparator=x\r\n"),
                 .warning = kIncludedLine + kAvailableLine + kSortLine + kSeparatorLine},
        ReadCase{.name = "NotIniText",
                 .file = std::string("\x7f"
                                     "ELF\x02\x01\x01\0\0\0[\xff\xfe=\r\n]]=[[\n",
                                     22),
                 .warning = kAvailableLine}),
    [](const auto& info) { return std::string(info.param.name); });

// Each test gets its own temporary folder and its own record of shown messages.
class SettingsFile : public ::testing::Test {
protected:
    TempDir folder;
    TShownMessages shown;
};

TEST_F(SettingsFile, AMissingFileOrAFolderIsNoFileAndChangesNothing) {
    TPartsListParametersModel form;
    Include(form, {"Quantity"});
    form.FileName = "Parts.txt";
    // folder.File("") names the folder itself, so a directory is tried as well as a missing file.
    // Both return false with no warning and leave the form unchanged, file name included.
    for (const std::string& name : {folder.File("Missing.pls"), folder.File("")}) {
        EXPECT_FALSE(ReadParametersFromFile(form, name)) << name;
    }
    EXPECT_TRUE(shown.warnings.empty());
    EXPECT_EQ(form.Included(), Names{"Quantity"});
    EXPECT_EQ(form.FileName, "Parts.txt");
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsAFailedLoadWithAWarning) {
    // Reading this file at its start fails, although it is a file.
    const std::string unreadable = "/proc/self/mem";
    if (!std::filesystem::is_regular_file(unreadable)) {
        GTEST_SKIP() << unreadable << " is not available";
    }
    TPartsListParametersModel form;
    // Unlike a missing file, an unreadable one gives a warning as well as returning false.
    EXPECT_FALSE(ReadParametersFromFile(form, unreadable));
    EXPECT_EQ(shown.warnings, Names{"The parameter file could not be read"});
}

TEST_F(SettingsFile, OnlyTheFileDecidesWhatIsIncluded) {
    TPartsListParametersModel form;
    Include(form, {"Part Field 3"});
    // A successful read drops the earlier included field and the selections at Available entries 0
    // and 6.
    form.SetAvailableSelected(0, true);
    form.SetAvailableSelected(6, true);
    EXPECT_TRUE(ReadParametersFromFile(form, folder.Write("One.pls", Lists({"Footprint"}))));
    EXPECT_EQ(form.Included(), Names{"Footprint"});
    EXPECT_TRUE(SelectedAvailable(form).empty());
}

// The four sections come in order, with a blank line after each but the last. An empty Included
// list is written as Count=0, the separator is written as its text "32 " with the trailing space,
// and the sort entry is written by name.
const std::string kUntouchedFormFile = [] {
    std::string text = AvailableWithout({}) + "\r\n" + ListSection("IncludedFields", {}) + "\r\n";
    text += "[Output]\r\nFileName=\r\nCompressedDesignators=True\r\nGenerateText=True\r\n"
            "GenerateCSV=True\r\nPrintHeaders=True\r\n\r\n";
    text += "[Miscellaneous]\r\nSortOnField=Part Field 1\r\nSeparator=32 \r\n";
    return text;
}();

TEST_F(SettingsFile, AnUntouchedFormSavesEveryValue) {
    SaveParametersToFile(TPartsListParametersModel(), folder.File("Untouched.pls"));
    EXPECT_EQ(ReadFile(folder.File("Untouched.pls")), kUntouchedFormFile);
}

TEST_F(SettingsFile, SavingReplacesItsSectionsAndKeepsTheOthers) {
    // After the save, Before and After stay in place and the four settings sections are written
    // after them. The stale Count=7 and Field7 are gone, and the lower-case [output] comes back as
    // "Output".
    const std::string file = folder.Write(
        "Existing.ini", "[Before]\r\nA=1\r\n\r\n[IncludedFields]\r\nCount=7\r\nField7=Stale\r\n"
                        "\r\n[output]\r\nFileName=Old.txt\r\n\r\n[After]\r\nB=2\r\n");
    TPartsListParametersModel form;
    Include(form, {"Quantity"});
    SaveParametersToFile(form, file);

    const IniFiles::TIniFile ini(file);
    EXPECT_EQ(ini.ReadSections(), (Names{"Before", "After", "AvailableFields", "IncludedFields",
                                         "Output", "Miscellaneous"}));
    EXPECT_EQ(ini.ReadSection("Before"), Names{"A"});
    EXPECT_EQ(ini.ReadSection("After"), Names{"B"});
    EXPECT_EQ(ini.ReadSection("IncludedFields"), (Names{"Count", "Field1"}));
    EXPECT_EQ(ini.ReadString("IncludedFields", "Field1", ""), "Quantity");
    // FileName is written even when empty, so the read gives "" rather than the "?" default.
    EXPECT_EQ(ini.ReadString("Output", "FileName", "?"), "");
}

TEST_F(SettingsFile, LoadingASavedFormReproducesIt) {
    TPartsListParametersModel arranged;
    Include(arranged, {"Part Field 12", "Designator List", "Quantity", "Part Type"});
    // Focus 3 with MoveUp puts "Part Type" above "Quantity". Sort index 4 is the "Designator"
    // entry, and "9  " saves and loads as separator 9. Both forms go through FillParameters, and
    // their lists must agree.
    arranged.SetIncludedFocus(3);
    arranged.MoveUp();
    arranged.SetSortIndex(4);
    arranged.FileName = "Parts List.txt";
    arranged.SeparatorText = "9  ";
    arranged.GenerateCSV = false;
    arranged.PrintHeaders = false;
    SaveParametersToFile(arranged, folder.File("Arranged.pls"));

    TPartsListParametersModel loaded;
    ASSERT_TRUE(ReadParametersFromFile(loaded, folder.File("Arranged.pls")));
    EXPECT_TRUE(shown.warnings.empty());
    const TVxPartsListParameters expected = FillParameters(arranged);
    const TVxPartsListParameters actual = FillParameters(loaded);
    EXPECT_EQ(actual.IncludedFields, expected.IncludedFields);
    EXPECT_EQ(actual.AvailableFields, expected.AvailableFields);
    EXPECT_EQ(actual.Separator, 9);
    EXPECT_EQ(actual.SortField, "Designator");
    EXPECT_EQ(actual.FileName, "Parts List.txt");
    EXPECT_EQ((std::array{actual.CompressedDesignators, actual.GenerateText, actual.GenerateCSV,
                          actual.PrintHeaders}),
              (std::array{true, true, false, false}));
}

TEST_F(SettingsFile, WritingFailuresAreSilent) {
    TPartsListParametersModel form;
    // A save into a folder that does not exist neither creates the folder nor reports anything.
    SaveParametersToFile(form, folder.File("No Such Folder/Settings.pls"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("No Such Folder")));

    // A value that cannot stand on one line stops the save before the file is made.
    form.FileName = "Two\r\nLines";
    SaveParametersToFile(form, folder.File("Stopped.pls"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("Stopped.pls")));
    EXPECT_TRUE(shown.warnings.empty());
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(SettingsFile, AFailedSaveLeavesTheOldFileByteForByte) {
    // LF line ends, which any rewrite turns into CR LF, and another program's section.
    const std::string old = "[Other]\nKey=Value\n\n" + ListSection("IncludedFields", {"Quantity"}) +
                            "[Output]\nFileName=Old.txt\n";
    const std::string file = folder.Write("Settings.pls", old);
    TPartsListParametersModel form;
    Include(form, {"Part Type", "Footprint"});
    // A file name with CR LF, a bare LF or a trailing CR must each stop the save. Each time, the
    // old file, with its LF endings and [Other] section, must stay unchanged.
    for (const char* fileName : {"Two\r\nLines", "Two\nLines", "Ends in a return\r"}) {
        SCOPED_TRACE(testing::PrintToString(fileName));
        form.FileName = fileName;
        SaveParametersToFile(form, file);
        EXPECT_EQ(ReadFile(file), old);
    }
    // The folder must hold only that one file afterwards, so a stopped save leaves no other file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("")),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(shown.warnings.empty());
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
