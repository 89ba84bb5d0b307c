/*
 * Exercises TPartsListParametersModel, the form state with an Available list kept in catalogue
 * order, an Included list in the user's order, selections on both lists, a focused Included entry,
 * a sort choice and free output fields. Add and Remove move selected entries between the two
 * lists. MoveUp and MoveDown swap the focused Included entry with a neighbour. UpDownEnabled
 * follows only selections made through SetIncludedSelected. The parameterised suites cover removal
 * orders, focus after Remove and every Up/Down edge, and each case prints as its name member so a
 * failure shows which one broke.
 */
#include "settings/PartsListParametersModel.h"

#include "ParametersTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace testing_support;
using Indexes = std::vector<std::size_t>;
using Names = std::vector<std::string>;

// A new form offers the whole catalogue, includes nothing, has no focus (-1) and has Up/Down
// enabled. Its sort list is the catalogue with entry 4 shown as "Designator", and the default sort
// entry 5 is the one a fresh form saves as "Part Field 1". The separator text keeps a trailing
// space ("32 ").
TEST(PartsListParametersModel, StartsAsAFreshForm) {
    const TPartsListParametersModel form;
    EXPECT_EQ(form.Available(), CatalogueNames());
    EXPECT_TRUE(form.Included().empty());
    EXPECT_TRUE(SelectedAvailable(form).empty());
    EXPECT_EQ(form.IncludedFocus(), -1);
    EXPECT_TRUE(form.UpDownEnabled());

    Names sortNames = CatalogueNames();
    sortNames[4] = "Designator";
    EXPECT_EQ(form.SortNames(), sortNames);
    EXPECT_EQ(form.SortIndex(), 5);
    EXPECT_EQ(form.SeparatorText, "32 ");
    EXPECT_EQ(form.FileName, "");
    EXPECT_TRUE(form.CompressedDesignators && form.GenerateText && form.GenerateCSV &&
                form.PrintHeaders);
}

TEST(PartsListParametersModel, AddAppendsTheSelectedEntriesInListOrder) {
    TPartsListParametersModel form;
    Include(form, {"Part Field 16"});
    form.SetIncludedSelected(0, true);
    // Selecting in the order 8, 1, 4 shows that Add ignores selection order. With "Part Field 16"
    // gone from Available, these entries are Description (1), Designator List (4) and Part Field 4
    // (8), and they are appended in that list order.
    for (const std::size_t entry : {8, 1, 4}) { // the second, fifth and ninth
        form.SetAvailableSelected(entry, true);
    }
    form.Add();

    EXPECT_EQ(form.Included(),
              (Names{"Part Field 16", "Description", "Designator List", "Part Field 4"}));
    // The Included selection survives Add, while the Available selection is emptied along with the
    // entries that left.
    EXPECT_EQ(SelectedIncluded(form), Indexes{0});
    EXPECT_EQ(form.Available(), CatalogueWithout({"Part Field 16", "Description", "Designator List",
                                                  "Part Field 4"}));
    EXPECT_TRUE(SelectedAvailable(form).empty());
}

TEST(PartsListParametersModel, AddWithoutSelectionChangesNothing) {
    TPartsListParametersModel form;
    Include(form, {"Quantity"});
    form.Add();
    EXPECT_EQ(form.Included(), Names{"Quantity"});
    EXPECT_EQ(form.Available(), CatalogueWithout({"Quantity"}));
}

// SelectAll plus Add empties Available and appends the rest in catalogue order behind the two
// fields already included, which keep their places.
TEST(PartsListParametersModel, AllThenAddMovesEveryFieldBehindTheIncludedOnes) {
    TPartsListParametersModel form;
    Include(form, {"Library Field 8", "Quantity"});
    form.SelectAll();
    form.Add();

    Names expected = {"Library Field 8", "Quantity"};
    for (const std::string& name : CatalogueWithout(expected)) {
        expected.push_back(name);
    }
    EXPECT_EQ(form.Included(), expected);
    EXPECT_TRUE(form.Available().empty());
}

// ClearAll touches only the Available selection; the Included entry selected beforehand stays
// selected.
TEST(PartsListParametersModel, ClearDeselectsTheAvailableListOnly) {
    TPartsListParametersModel form;
    Include(form, {"Quantity"});
    form.SetIncludedSelected(0, true);
    form.SelectAll();
    form.ClearAll();
    EXPECT_TRUE(SelectedAvailable(form).empty());
    EXPECT_EQ(SelectedIncluded(form), Indexes{0});
}

// Whatever order fields are removed in, each goes back to its catalogue place.
struct RemoveOrder {
    // name labels the case in test output, included is the starting Included list in its own
    // order, and removals is the order of one-by-one removals, each of which must appear in
    // included.
    const char* name;
    Names included;
    Names removals;
};

void PrintTo(const RemoveOrder& c, std::ostream* out) {
    *out << c.name;
}

class RemoveReinsertsAtTheCataloguePlace : public ::testing::TestWithParam<RemoveOrder> {};

TEST_P(RemoveReinsertsAtTheCataloguePlace, KeepsTheAvailableListInCatalogueOrder) {
    TPartsListParametersModel form;
    Include(form, GetParam().included);
    Names stillIncluded = GetParam().included;
    // Each step finds the field's current index, selects only it and calls Remove. Available must
    // then equal the catalogue minus what is left, which proves the field went back to its
    // catalogue place rather than to the end.
    for (const std::string& field : GetParam().removals) {
        const auto at = std::find(form.Included().begin(), form.Included().end(), field);
        // The field must be found; a removal missing from the Included list would give an index
        // one past the end.
        form.SetIncludedSelected(static_cast<std::size_t>(at - form.Included().begin()), true);
        form.Remove();
        stillIncluded.erase(std::find(stillIncluded.begin(), stillIncluded.end(), field));

        EXPECT_EQ(form.Included(), stillIncluded);
        EXPECT_EQ(form.Available(), CatalogueWithout(stillIncluded)) << "after removing " << field;
        EXPECT_TRUE(SelectedAvailable(form).empty());
    }
}

// Takes its argument by value, so only a copy is reversed.
Names Reversed(Names names) {
    std::reverse(names.begin(), names.end());
    return names;
}

// Going by their names, the cases cover a field returning to the top, one returning to the end,
// every field removed in catalogue and in reverse order, and an interleaved mix.
INSTANTIATE_TEST_SUITE_P(
    PartsListParametersModel, RemoveReinsertsAtTheCataloguePlace,
    ::testing::Values(
        RemoveOrder{"FirstFieldToTheTop", {"Quantity", "Part Type"}, {"Part Type"}},
        RemoveOrder{"LastFieldToTheEnd", {"Library Field 8", "Part Type"}, {"Library Field 8"}},
        RemoveOrder{"EveryFieldInCatalogueOrder", Reversed(CatalogueNames()), CatalogueNames()},
        RemoveOrder{"EveryFieldInReverseOrder", CatalogueNames(), Reversed(CatalogueNames())},
        RemoveOrder{
            "Interleaved",
            {"Part Field 10", "Part Type", "Library Field 1", "Designator List", "Part Field 9"},
            {"Part Field 9", "Library Field 1", "Part Type", "Part Field 10", "Designator List"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries 0 and 2 ("Part Field 2" and "Part Type") are removed together. The Available selection
// is looked up by name after Remove because returning fields may land before "Description" and
// shift its index, yet the selection must stay on that entry.
TEST(PartsListParametersModel, RemoveMovesEverySelectedEntryAndKeepsTheAvailableSelection) {
    TPartsListParametersModel form;
    Include(form, {"Part Field 2", "Quantity", "Part Type", "Footprint"});
    form.SetAvailableSelected(AvailableIndex(form, "Description"), true);
    form.SetIncludedSelected(0, true);
    form.SetIncludedSelected(2, true);
    form.Remove();

    EXPECT_EQ(form.Included(), (Names{"Quantity", "Footprint"}));
    EXPECT_EQ(form.Available(), CatalogueWithout({"Quantity", "Footprint"}));
    EXPECT_EQ(SelectedAvailable(form), Indexes{AvailableIndex(form, "Description")});
}

TEST(PartsListParametersModel, RemoveWithoutSelectionChangesNothing) {
    TPartsListParametersModel form;
    Include(form, {"Quantity", "Part Type"});
    form.Remove();
    EXPECT_EQ(form.Included(), (Names{"Quantity", "Part Type"}));
}

// Each case selects the listed entries of "Part Type", "Description", "Quantity", "Footprint",
// sets focus (-1 for none), and gives the focus expected after Remove.
struct FocusAfterRemove {
    const char* name;
    Indexes selected;
    int focus;
    int expected;
};

void PrintTo(const FocusAfterRemove& c, std::ostream* out) {
    *out << c.name;
}

class RemoveKeepsTheFocusOnItsEntry : public ::testing::TestWithParam<FocusAfterRemove> {};

TEST_P(RemoveKeepsTheFocusOnItsEntry, OrPassesItOn) {
    TPartsListParametersModel form;
    Include(form, {"Part Type", "Description", "Quantity", "Footprint"});
    for (const std::size_t entry : GetParam().selected) {
        form.SetIncludedSelected(entry, true);
    }
    form.SetIncludedFocus(GetParam().focus);
    form.Remove();
    EXPECT_EQ(form.IncludedFocus(), GetParam().expected);
}

// Traced: removing entry 1 with focus 2 moves the focused "Quantity" to 1. Removing entry 3 below
// focus 2 leaves 2. Removing the focused entry 1 passes focus to the entry that slides into 1.
// Removing the focused last entry 3 passes it to 2. Emptying the list, or starting at -1, gives
// -1.
INSTANTIATE_TEST_SUITE_P(PartsListParametersModel, RemoveKeepsTheFocusOnItsEntry,
                         ::testing::Values(FocusAfterRemove{"EntryAboveRemoved", {1}, 2, 1},
                                           FocusAfterRemove{"EntryBelowRemoved", {3}, 2, 2},
                                           FocusAfterRemove{"FocusedEntryRemoved", {1}, 1, 1},
                                           FocusAfterRemove{"LastEntryRemoved", {3}, 3, 2},
                                           FocusAfterRemove{"AllRemoved", {0, 1, 2, 3}, 2, -1},
                                           FocusAfterRemove{"NoFocus", {0}, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Up and Down on the Included list "A", "B", "C" (or on an empty list).
struct MoveCase {
    // entries is how many of the three fields are included (0 or 3). The letters in expected stand
    // for those fields in order, and -1 focus means none.
    const char* name;
    bool up;
    std::size_t entries;
    Indexes selected;
    int focus;
    Names expected;
    Indexes expectedSelected;
    int expectedFocus;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class MoveUpAndDown : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveUpAndDown, MovesTheFocusedEntryAndSelectsIt) {
    const MoveCase& c = GetParam();
    TPartsListParametersModel form;
    const Names fields = {"Part Type", "Description", "Quantity"};
    Include(form, Names(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(c.entries)));
    for (const std::size_t entry : c.selected) {
        form.SetIncludedSelected(entry, true);
    }
    form.SetIncludedFocus(c.focus);
    c.up ? form.MoveUp() : form.MoveDown();

    Names expected;
    for (const std::string& letter : c.expected) {
        // letter[0] - 'A' turns "A", "B", "C" into 0, 1, 2 to index fields.
        expected.push_back(fields[static_cast<std::size_t>(letter[0] - 'A')]);
    }
    EXPECT_EQ(form.Included(), expected);
    EXPECT_EQ(SelectedIncluded(form), c.expectedSelected);
    EXPECT_EQ(form.IncludedFocus(), c.expectedFocus);
}

// Selection travels with each entry, and the moved entry is added to it. In UpInTheMiddle the
// selected "A" moves to 1 and the moved "B" at 0 also becomes selected, giving {0, 1}, with focus
// following "B" to 0. At a list edge, without focus, or on an empty list, nothing changes, not
// even the selection.
INSTANTIATE_TEST_SUITE_P(
    PartsListParametersModel, MoveUpAndDown,
    ::testing::Values(MoveCase{"UpInTheMiddle", true, 3, {0}, 1, {"B", "A", "C"}, {0, 1}, 0},
                      MoveCase{"UpFromTheEnd", true, 3, {}, 2, {"A", "C", "B"}, {1}, 1},
                      MoveCase{"UpOnTheFirst", true, 3, {0}, 0, {"A", "B", "C"}, {0}, 0},
                      MoveCase{"UpWithoutFocus", true, 3, {1}, -1, {"A", "B", "C"}, {1}, -1},
                      MoveCase{"UpOnAnEmptyList", true, 0, {}, -1, {}, {}, -1},
                      MoveCase{"DownInTheMiddle", false, 3, {2}, 1, {"A", "C", "B"}, {1, 2}, 2},
                      MoveCase{"DownFromTheTop", false, 3, {0}, 0, {"B", "A", "C"}, {1}, 1},
                      MoveCase{"DownOnTheLast", false, 3, {2}, 2, {"A", "B", "C"}, {2}, 2},
                      MoveCase{"DownWithoutFocus", false, 3, {}, -1, {"A", "B", "C"}, {}, -1},
                      MoveCase{"DownOnAnEmptyList", false, 0, {}, -1, {}, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag is true with one entry selected through SetIncludedSelected and false with two.
TEST(PartsListParametersModel, OnlyTheUsersSelectionDecidesUpAndDown) {
    TPartsListParametersModel form;
    Include(form, {"Part Type", "Description", "Quantity"});

    form.SetIncludedSelected(0, true);
    EXPECT_TRUE(form.UpDownEnabled());
    form.SetIncludedSelected(2, true);
    EXPECT_FALSE(form.UpDownEnabled());
    form.SetIncludedSelected(0, false);
    EXPECT_TRUE(form.UpDownEnabled());

    // Up selects the moved entry besides the one already selected: still enabled.
    form.SetIncludedFocus(1);
    // Moving "Description" from focus 1 to 0 leaves "Description" at 0 and "Quantity" at 2
    // selected.
    form.MoveUp();
    EXPECT_EQ(SelectedIncluded(form).size(), 2u);
    EXPECT_TRUE(form.UpDownEnabled());

    // Two selected as the user sees it, then nothing selected after Remove: still disabled.
    form.SetIncludedSelected(0, true);
    EXPECT_FALSE(form.UpDownEnabled());
    form.Remove();
    EXPECT_EQ(form.Included(), Names{"Part Type"});
    EXPECT_TRUE(SelectedIncluded(form).empty());
    EXPECT_FALSE(form.UpDownEnabled());
    // MarkIncludedSelected sets a selection that does not count toward the flag, so it stays false
    // with one entry selected.
    form.MarkIncludedSelected(0, true);
    EXPECT_FALSE(form.UpDownEnabled());
}

// Sort indexes that are too high or negative become -1, and focus on an empty Included list
// becomes -1. The selection setters and IsIncludedSelected instead throw std::out_of_range for an
// index past their list.
TEST(PartsListParametersModel, IndexesOutsideTheListsMeanNoneOrAreRefused) {
    TPartsListParametersModel form;
    form.SetSortIndex(29);
    EXPECT_EQ(form.SortIndex(), -1);
    form.SetSortIndex(4);
    EXPECT_EQ(form.SortIndex(), 4);
    form.SetSortIndex(-2);
    EXPECT_EQ(form.SortIndex(), -1);
    form.SetIncludedFocus(0);
    EXPECT_EQ(form.IncludedFocus(), -1);

    EXPECT_THROW(form.SetAvailableSelected(29, true), std::out_of_range);
    EXPECT_THROW(form.SetIncludedSelected(0, true), std::out_of_range);
    EXPECT_THROW((void)form.IsIncludedSelected(0), std::out_of_range);
}

} // namespace
