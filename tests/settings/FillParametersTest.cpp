/*
 * Checks that FillParameters turns the state of TPartsListParametersModel into a
 * TVxPartsListParameters record. Each test builds a fresh model, changes it through the model's
 * own setters or public fields, calls FillParameters, and compares members of the result. The
 * tests cover the defaults, the separator text as a character code, the order and names of the
 * fields and the sort field, the length of the file name, and the check boxes.
 */
#include "settings/FillParameters.h"

#include "ParametersTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using Names = std::vector<std::string>;

// A default-constructed model must give the same record as DefaultPartsListParameters. Comparing
// member by member means a failure names the member that differs.
TEST(FillParameters, AnUntouchedFormGivesTheDefaults) {
    const TVxPartsListParameters filled = FillParameters(TPartsListParametersModel());
    const TVxPartsListParameters defaults = DefaultPartsListParameters();
    EXPECT_EQ(filled.IncludedFields, defaults.IncludedFields);
    EXPECT_EQ(filled.AvailableFields, defaults.AvailableFields);
    EXPECT_EQ(filled.Separator, defaults.Separator);
    EXPECT_EQ(filled.SortField, defaults.SortField);
    EXPECT_EQ(filled.FileName, defaults.FileName);
    EXPECT_EQ(filled.CompressedDesignators, defaults.CompressedDesignators);
    EXPECT_EQ(filled.GenerateText, defaults.GenerateText);
    EXPECT_EQ(filled.GenerateCSV, defaults.GenerateCSV);
    EXPECT_EQ(filled.PrintHeaders, defaults.PrintHeaders);
}

// One row of the separator table: the text as typed into the masked field, and the code the record
// must carry.
struct SeparatorCase {
    const char* text;
    int code;
};

// Prints the text in quotes, so that failing cases made only of blanks are readable in the test
// output.
void PrintTo(const SeparatorCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class SeparatorField : public ::testing::TestWithParam<SeparatorCase> {};

// Codes wrap at 256. For example, "300" gives 300 - 256 = 44, and "999" gives 999 - 3 * 256 = 231.
TEST_P(SeparatorField, GivesTheCharacterCode) {
    TPartsListParametersModel form;
    form.SeparatorText = GetParam().text;
    EXPECT_EQ(FillParameters(form).Separator, GetParam().code);
}

// Only the low eight bits count, 0 means the blank, and a field that holds no number (the
// mask allows blanks anywhere) gives the blank as well.
INSTANTIATE_TEST_SUITE_P(FillParameters, SeparatorField,
                         ::testing::Values(SeparatorCase{"32 ", 32}, SeparatorCase{"  9", 9},
                                           SeparatorCase{"9  ", 9}, SeparatorCase{"1", 1},
                                           SeparatorCase{"255", 255}, SeparatorCase{"0", 32},
                                           SeparatorCase{"256", 32}, SeparatorCase{"300", 44},
                                           SeparatorCase{"999", 231}, SeparatorCase{"", 32},
                                           SeparatorCase{"   ", 32}, SeparatorCase{"x", 32},
                                           SeparatorCase{"3 2", 32}),
                         [](const auto& info) { return "Text_" + std::to_string(info.index); });

// Trace: adding the fields one by one gives [Quantity, Designator List, Part Type]. Focus on row 2
// and MoveUp swaps it with row 1. Sort item 4 is named "Designator" in the sort list, not
// "Designator List".
TEST(FillParameters, CopiesTheFieldsInTheUsersOrderWithTheirListNames) {
    TPartsListParametersModel form;
    Include(form, {"Quantity", "Designator List", "Part Type"});
    form.SetIncludedFocus(2);
    form.MoveUp();
    form.SetSortIndex(4);

    const TVxPartsListParameters filled = FillParameters(form);
    EXPECT_EQ(filled.IncludedFields, (Names{"Quantity", "Part Type", "Designator List"}));
    EXPECT_EQ(filled.AvailableFields,
              CatalogueWithout({"Quantity", "Part Type", "Designator List"}));
    EXPECT_EQ(filled.SortField, "Designator");
}

// Index -1 means no sort item is chosen.
TEST(FillParameters, NoSortItemMeansPartField1) {
    TPartsListParametersModel form;
    form.SetSortIndex(-1);
    EXPECT_EQ(FillParameters(form).SortField, "Part Field 1");
}

TEST(FillParameters, TakesTheFileNameCutToAShortString) {
    TPartsListParametersModel form;
    form.FileName = "Parts.txt";
    EXPECT_EQ(FillParameters(form).FileName, "Parts.txt");
    // 300 characters must come back as the first 255.
    form.FileName = std::string(300, 'n');
    EXPECT_EQ(FillParameters(form).FileName, std::string(255, 'n'));
}

// Each box is paired with its record member through member pointers, so one loop covers all four.
TEST(FillParameters, EachCheckBoxSetsItsOwnSwitch) {
    using Switch = bool TPartsListParametersModel::*;
    using Field = bool TVxPartsListParameters::*;
    const std::pair<Switch, Field> boxes[] = {
        {&TPartsListParametersModel::CompressedDesignators,
         &TVxPartsListParameters::CompressedDesignators},
        {&TPartsListParametersModel::GenerateText, &TVxPartsListParameters::GenerateText},
        {&TPartsListParametersModel::GenerateCSV, &TVxPartsListParameters::GenerateCSV},
        {&TPartsListParametersModel::PrintHeaders, &TVxPartsListParameters::PrintHeaders},
    };
    for (const auto& [unticked, field] : boxes) {
        TPartsListParametersModel form;
        // The default model has every box ticked, so clearing one leaves exactly one switch off.
        form.*unticked = false;
        const TVxPartsListParameters filled = FillParameters(form);
        for (const auto& [box, other] : boxes) {
            // The check is true for every member except the one paired with the box cleared in
            // this round.
            EXPECT_EQ(filled.*other, other != field);
        }
    }
}

} // namespace
