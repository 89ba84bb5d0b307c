/*
 * Drives the real TFormPartsListParameters dialog with QTest mouse and key events, and checks both
 * the widgets and the model returned by form.Model(). The fixture shows the form, finds controls
 * by object name and compares the lists on screen with the model. Tests that change the model
 * directly call form.Refresh() before touching widgets, so that the widgets show the new state.
 * The tests cover the layout table, the window flags, the starting state, tab order, selection and
 * moving of fields, keys and double-clicks, closing results, help contexts, and saving and loading
 * through the injected file-name callbacks.
 */
#include "settings/PartsListParametersForm.h"

#include "ParametersTestSupport.h"
#include "settings/FillParameters.h"
#include "settings/SettingsFile.h"
#include "support/HelpAskedFor.h"
#include "support/ShownMessages.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using Names = std::vector<std::string>;

// One form per test, shown in SetUp so that isVisible checks hold and mouse clicks land on
// laid-out widgets.
class ParametersForm : public ::testing::Test {
protected:
    void SetUp() override { form.show(); }

    // Records a failure when no child has the name, but still returns null. Callers that
    // dereference the result must stop on their own, as the layout test does with ASSERT.
    template <typename TControl = QWidget> TControl* Control(const char* name) {
        auto* control = form.findChild<TControl*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QListWidget* Available() { return Control<QListWidget>("ListBoxAvailableFields"); }
    QListWidget* Included() { return Control<QListWidget>("ListBoxIncludedFields"); }

    // The row texts in order, as std::string, so they compare directly with the model's vectors.
    static Names Entries(const QListWidget* list) {
        Names entries;
        for (int i = 0; i < list->count(); ++i) {
            entries.push_back(list->item(i)->text().toStdString());
        }
        return entries;
    }

    // The list takes mouse input on its viewport, so the click goes to the centre of the row's
    // rectangle there. Passing Ctrl adds the row to the selection.
    static void Click(QListWidget* list, int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                          list->visualItemRect(list->item(row)).center());
    }

    // As the window system reports one: a click, then the second press as a double-click.
    static void DoubleClick(QListWidget* list, int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The final release ends the second press, so the list is not left with a button held
        // down.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Clicks a control found by object name, such as a push button or check box.
    void Click(const char* button) { QTest::mouseClick(Control(button), Qt::LeftButton); }

    // The lists as the user sees them agree with the model.
    void ExpectListsShowTheModel() {
        const TPartsListParametersModel& model = form.Model();
        EXPECT_EQ(Entries(Available()), model.Available());
        EXPECT_EQ(Entries(Included()), model.Included());
        // Selection is compared row by row for the Included list only.
        for (std::size_t i = 0; i < model.Included().size(); ++i) {
            EXPECT_EQ(Included()->item(static_cast<int>(i))->isSelected(),
                      model.IsIncludedSelected(i));
        }
        // currentRow is -1 when the list has no current item, so the model's focus must then be -1
        // too.
        EXPECT_EQ(Included()->currentRow(), model.IncludedFocus());
        // Both move buttons follow the same model flag.
        EXPECT_EQ(Control("btnMoveUp")->isEnabled(), model.UpDownEnabled());
        EXPECT_EQ(Control("btnMoveDown")->isEnabled(), model.UpDownEnabled());
    }

    TFormPartsListParameters form;
};

// One expected control: its class, its parent group box, its geometry, caption, tooltip and help
// context.
struct ControlCase {
    const char* name;
    const char* kind;
    const char* parent; // empty: the form
    QRect geometry;     // an empty size: sized to the caption
    const char* caption;
    const char* hint;
    int helpContext;
};

// The text a user reads on a control. For a line edit it is displayText, which includes the mask's
// blanks (e.g. "32 "). For other controls it is the "text" property, which is empty for lists and
// combo boxes because they have no such property.
QString Caption(const QWidget* control) {
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
        return box->title();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->displayText();
    }
    return control->property("text").toString();
}

// One row per control, as on the form's drawing.
// clang-format off
const ControlCase kControls[] = {
    {"GroupBox1", "QGroupBox", "", {8, 8, 321, 217}, "Fields to Include", "", 0},
    {"Label1", "QLabel", "GroupBox1", {24, 16, 0, 0}, "Available Fields", "", 0},
    {"Label2", "QLabel", "GroupBox1", {186, 16, 0, 0}, "Included Fields", "", 0},
    {"Label3", "QLabel", "GroupBox1", {282, 70, 0, 0}, "Move", "", 0},
    {"ListBoxAvailableFields", "QListWidget", "GroupBox1", {16, 32, 97, 153}, "", "Fields not to be printed", 2},
    {"AddSelectedFields", "QPushButton", "GroupBox1", {120, 88, 49, 25}, "Add >>", "Add selected fields to print list", 1},
    {"RemoveSelectedFields", "QPushButton", "GroupBox1", {120, 120, 49, 25}, "< Del", "Remove selected field from the print list", 1},
    {"SelectAll", "QPushButton", "GroupBox1", {16, 192, 41, 17}, "All", "Select all available fields", 1},
    {"ClearAll", "QPushButton", "GroupBox1", {64, 192, 41, 17}, "Clear", "De-select all available fields", 1},
    {"ListBoxIncludedFields", "QListWidget", "GroupBox1", {176, 32, 97, 153}, "", "Fields to be printed", 2},
    {"btnMoveUp", "QPushButton", "GroupBox1", {280, 88, 33, 25}, "Up", "Promote the selected field in the print order", 2},
    {"btnMoveDown", "QPushButton", "GroupBox1", {280, 120, 33, 25}, "Down", "Demote the selected field in the print order", 2},
    {"Output", "QGroupBox", "", {8, 232, 417, 65}, "Output", "", 0},
    {"Label7", "QLabel", "Output", {7, 20, 0, 0}, "Text File Name", "", 0},
    {"ebFileName", "QLineEdit", "Output", {88, 16, 161, 21}, "", "File Name and extension for the text file", 5},
    {"Label8", "QLabel", "Output", {255, 10, 154, 27}, "(and extension of the Text file). Leave blank for default name", "", 0},
    {"cbGenerateText", "QCheckBox", "Output", {163, 42, 70, 17}, "Text File", "", 5},
    {"cbGenerateCSV", "QCheckBox", "Output", {249, 42, 64, 17}, "CSV File", "", 5},
    {"cbPrintHeaders", "QCheckBox", "Output", {326, 42, 88, 17}, "Print Headers", "", 5},
    {"cbDesigCompressed", "QCheckBox", "Output", {11, 43, 150, 17}, "Compressed Designators", "", 5},
    {"Sort", "QGroupBox", "", {8, 304, 201, 73}, "Sort Field", "", 0},
    {"cbSortField", "QComboBox", "Sort", {8, 24, 153, 21}, "", "The output will be sorted on this field", 6},
    {"Miscellaneous", "QGroupBox", "", {224, 304, 201, 73}, "Miscellaneous", "", 0},
    {"Label4", "QLabel", "Miscellaneous", {7, 21, 0, 0}, "Inter-column Character", "", 0},
    {"Label5", "QLabel", "Miscellaneous", {43, 34, 0, 0}, "Decimal ASCII", "", 0},
    {"Label6", "QLabel", "Miscellaneous", {45, 48, 0, 0}, "<space> = 32", "", 0},
    {"edtColumnSeparator", "QLineEdit", "Miscellaneous", {120, 16, 25, 21}, "32 ", "", 7},
    {"OKBtn", "QPushButton", "", {348, 8, 75, 25}, "OK", "", 0},
    {"CancelBtn", "QPushButton", "", {348, 38, 75, 25}, "Cancel", "", 0},
    {"HelpBtn", "QPushButton", "", {348, 68, 75, 25}, "&Help", "", 0},
    {"btnSaveSettings", "QPushButton", "", {348, 120, 75, 25}, "Save ...", "Save the current settings to a file", 3},
    {"btnReadSettings", "QPushButton", "", {348, 152, 75, 25}, "Load ...", "Read the settings from a file", 4},
};
// clang-format on

TEST_F(ParametersForm, HasEveryControlInItsPlace) {
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        const QWidget* control = Control(c.name);
        // An ASSERT inside the loop ends the whole test, since the checks below dereference the
        // control.
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.kind);
        // A non-empty parent name means the named group box; an empty one means the form itself.
        EXPECT_EQ(control->parentWidget(), *c.parent ? Control(c.parent) : &form);
        // Rows with zero width and height are sized to their caption, so only the position is
        // fixed and the size must equal sizeHint.
        if (c.geometry.isEmpty()) {
            EXPECT_EQ(control->pos(), c.geometry.topLeft());
            EXPECT_EQ(control->size(), control->sizeHint());
        } else {
            EXPECT_EQ(control->geometry(), c.geometry);
        }
        EXPECT_EQ(Caption(control).toStdString(), c.caption);
        EXPECT_EQ(control->toolTip().toStdString(), c.hint);
        // Controls without the dynamic property give an invalid QVariant, and toInt turns that
        // into 0, matching the rows with context 0.
        EXPECT_EQ(control->property("helpContext").toInt(), c.helpContext);
        EXPECT_TRUE(control->isVisible());
    }
}

// Equal minimum and maximum sizes mean the 428 by 380 dialog cannot be resized.
TEST_F(ParametersForm, IsAFixedDialogWithContextHelp) {
    EXPECT_EQ(form.windowTitle(), "Parts List Parameters");
    EXPECT_EQ(form.size(), QSize(428, 380));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_TRUE(Control<QPushButton>("OKBtn")->isDefault());
    // Bevel1 must exist (Control checks that) but stay hidden.
    EXPECT_FALSE(Control("Bevel1")->isVisible());
}

TEST_F(ParametersForm, StartsWithTheCatalogueAndEveryBoxTicked) {
    EXPECT_EQ(Entries(Available()), CatalogueNames());
    EXPECT_EQ(Included()->count(), 0);
    for (const QListWidget* list : {Available(), Included()}) {
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
    EXPECT_EQ(Available()->statusTip(), "These are the fields that will not be printed");
    EXPECT_EQ(Included()->statusTip(), "These are the fields that will be printed");

    const auto* sort = Control<QComboBox>("cbSortField");
    EXPECT_FALSE(sort->isEditable());
    // The sort list has the same 29 entries as the catalogue, but item 4 reads "Designator" where
    // the column list says "Designator List".
    ASSERT_EQ(sort->count(), 29);
    EXPECT_EQ(sort->itemText(4), "Designator");
    EXPECT_EQ(sort->currentText(), "Part Field 1");

    const auto* separator = Control<QLineEdit>("edtColumnSeparator");
    // Mask "999" makes every digit optional, so blanks may stand anywhere in the three places.
    EXPECT_EQ(separator->inputMask(), "999");
    EXPECT_EQ(separator->maxLength(), 3);
    const auto* note = Control<QLabel>("Label8");
    EXPECT_TRUE(note->wordWrap());
    EXPECT_TRUE(note->alignment().testFlag(Qt::AlignHCenter));
    for (const char* box :
         {"cbGenerateText", "cbGenerateCSV", "cbPrintHeaders", "cbDesigCompressed"}) {
        EXPECT_TRUE(Control<QCheckBox>(box)->isChecked()) << box;
    }
}

// Walks the focus chain once around, starting and ending at the Available list; the do-while makes
// sure the start is counted. Widgets without tab focus, such as labels and group boxes, are
// skipped, and so are Qt's own children named "qt_".
TEST_F(ParametersForm, TabsThroughTheControlsInOrder) {
    const Names expected = {"ListBoxAvailableFields",
                            "AddSelectedFields",
                            "RemoveSelectedFields",
                            "SelectAll",
                            "ClearAll",
                            "ListBoxIncludedFields",
                            "btnMoveUp",
                            "btnMoveDown",
                            "ebFileName",
                            "cbGenerateText",
                            "cbGenerateCSV",
                            "cbPrintHeaders",
                            "cbDesigCompressed",
                            "cbSortField",
                            "edtColumnSeparator",
                            "OKBtn",
                            "CancelBtn",
                            "HelpBtn",
                            "btnSaveSettings",
                            "btnReadSettings"};
    Names order;
    QWidget* widget = Available();
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
            !widget->objectName().startsWith("qt_")) {
            order.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != Available());
    EXPECT_EQ(order, expected);
}

// Trace: a click on row 0 selects one field, so Up is on. A Ctrl-click on row 2 makes two
// selected, so Up is off. A plain click on row 1 replaces the selection, leaving only row 1
// selected and focused.
TEST_F(ParametersForm, SelectingTwoIncludedFieldsDisablesUpAndDown) {
    Include(form.Model(), {"Part Type", "Description", "Quantity"});
    form.Refresh();
    const auto* up = Control<QPushButton>("btnMoveUp");

    Click(Included(), 0);
    EXPECT_TRUE(up->isEnabled());
    Click(Included(), 2, Qt::ControlModifier);
    EXPECT_FALSE(up->isEnabled());
    Click(Included(), 1);
    EXPECT_TRUE(up->isEnabled());
    EXPECT_EQ(SelectedIncluded(form.Model()), std::vector<std::size_t>{1});
    EXPECT_EQ(form.Model().IncludedFocus(), 1);
    ExpectListsShowTheModel();
}

// Trace: [Part Type, Description, Quantity]. Quantity is clicked and moved up twice to the front,
// then down once. It stays selected after each move, so every click acts on the same field.
TEST_F(ParametersForm, UpMovesTheClickedFieldAndKeepsItSelected) {
    Include(form.Model(), {"Part Type", "Description", "Quantity"});
    form.Refresh();
    Click(Included(), 2);
    Click("btnMoveUp");
    Click("btnMoveUp");
    EXPECT_EQ(form.Model().Included(), (Names{"Quantity", "Part Type", "Description"}));
    Click("btnMoveDown");
    EXPECT_EQ(form.Model().Included(), (Names{"Part Type", "Quantity", "Description"}));
    ExpectListsShowTheModel();
}

// One key test: which list gets the key, the key itself, and the included fields expected
// afterwards.
struct KeyCase {
    const char* name;
    bool inAvailableList;
    Qt::Key key;
    Names included;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class ParametersFormKeys : public ParametersForm, public ::testing::WithParamInterface<KeyCase> {};

// "Quantity" is selected in the Available list, "Part Type" in the Included list.
TEST_P(ParametersFormKeys, InsertAddsAndDeleteRemoves) {
    // Two fields are included before the selections are made, so both lists have something to
    // move.
    Include(form.Model(), {"Part Type", "Footprint"});
    form.Model().SetIncludedSelected(0, true);
    form.Model().SetAvailableSelected(AvailableIndex(form.Model(), "Quantity"), true);
    form.Refresh();

    // The cases show that Insert adds only in the Available list and Delete removes only in the
    // Included list; the other two pairings change nothing.
    QTest::keyClick(GetParam().inAvailableList ? Available() : Included(), GetParam().key);
    EXPECT_EQ(form.Model().Included(), GetParam().included);
    ExpectListsShowTheModel();
}

INSTANTIATE_TEST_SUITE_P(
    ParametersForm, ParametersFormKeys,
    ::testing::Values(
        KeyCase{"InsertInTheAvailableList",
                true,
                Qt::Key_Insert,
                {"Part Type", "Footprint", "Quantity"}},
        KeyCase{"DeleteInTheAvailableList", true, Qt::Key_Delete, {"Part Type", "Footprint"}},
        KeyCase{"DeleteInTheIncludedList", false, Qt::Key_Delete, {"Footprint"}},
        KeyCase{"InsertInTheIncludedList", false, Qt::Key_Insert, {"Part Type", "Footprint"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each double-click moves its field once, and the entry that takes its place under the
// pointer is not selected by it.
TEST_F(ParametersForm, DoubleClicksMoveTheFieldToTheOtherList) {
    // Catalogue row 2 is Quantity, and once it is moved, row 0 is still Part Type. Removing
    // Quantity from Included puts it back at its catalogue place, so Available equals the
    // catalogue without Part Type.
    DoubleClick(Available(), 2);
    EXPECT_EQ(form.Model().Included(), Names{"Quantity"});
    EXPECT_TRUE(SelectedAvailable(form.Model()).empty());
    DoubleClick(Available(), 0);
    EXPECT_EQ(form.Model().Included(), (Names{"Quantity", "Part Type"}));
    DoubleClick(Included(), 0);
    EXPECT_EQ(form.Model().Included(), Names{"Part Type"});
    EXPECT_EQ(form.Model().Available(), CatalogueWithout({"Part Type"}));
    EXPECT_TRUE(SelectedIncluded(form.Model()).empty());
    EXPECT_TRUE(SelectedAvailable(form.Model()).empty());
    ExpectListsShowTheModel();
}

struct EmptyPartCase {
    const char* name;
    bool inAvailableList;
    Names included;
    const char* selected;
    Names includedAfter;
};

void PrintTo(const EmptyPartCase& c, std::ostream* out) {
    *out << c.name;
}

class ParametersFormEmptyPart : public ParametersForm,
                                public ::testing::WithParamInterface<EmptyPartCase> {};

// The lists are kept short, so that there is room below their entries.
TEST_P(ParametersFormEmptyPart, DoubleClickBelowTheEntriesMovesTheSelection) {
    // One case: the list clicked, the fields included first, the field selected, and the included
    // fields expected afterwards.
    const EmptyPartCase& c = GetParam();
    Include(form.Model(), c.included);
    if (c.inAvailableList) {
        form.Model().SetAvailableSelected(AvailableIndex(form.Model(), c.selected), true);
    } else {
        // Include keeps the order given, so a field's position in c.included is its row in the
        // model.
        const auto at = std::find(c.included.begin(), c.included.end(), c.selected);
        form.Model().SetIncludedSelected(static_cast<std::size_t>(at - c.included.begin()), true);
    }
    form.Refresh();

    QListWidget* list = c.inAvailableList ? Available() : Included();
    // The point lies one row height below the last entry. The two asserts make sure it is inside
    // the viewport yet on no item, so the double-click falls on empty space.
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    const QPoint below(last.center().x(), last.bottom() + last.height());
    ASSERT_TRUE(list->viewport()->rect().contains(below));
    ASSERT_EQ(list->itemAt(below), nullptr);
    // A double-click arrives as a click, then the double-click; the click must leave the
    // selection for it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);

    EXPECT_EQ(form.Model().Included(), c.includedAfter);
    ExpectListsShowTheModel();
}

INSTANTIATE_TEST_SUITE_P(
    ParametersForm, ParametersFormEmptyPart,
    ::testing::Values(
        EmptyPartCase{"AvailableListAdds", true,
                      CatalogueWithout({"Part Type", "Quantity", "Footprint"}), "Quantity",
                      [] {
                          // Of the 29 catalogue fields, 26 are included up front, leaving three in
                          // Available; the expected result is those 26 with Quantity appended at
                          // the end.
                          Names after = CatalogueWithout({"Part Type", "Quantity", "Footprint"});
                          after.push_back("Quantity");
                          return after;
                      }()},
        EmptyPartCase{"IncludedListRemoves",
                      false,
                      {"Part Type", "Quantity", "Footprint"},
                      "Quantity",
                      {"Part Type", "Footprint"}}),
    [](const auto& info) { return std::string(info.param.name); });

// All selects the 29 fields and Clear deselects them. After adding all of them, Included row 4 is
// Designator List, and removing it leaves it alone in Available.
TEST_F(ParametersForm, AllAndAddIncludeEveryField) {
    Click("SelectAll");
    EXPECT_EQ(Available()->selectedItems().size(), 29);
    Click("ClearAll");
    EXPECT_EQ(Available()->selectedItems().size(), 0);
    Click("SelectAll");
    Click("AddSelectedFields");
    EXPECT_EQ(Entries(Included()), CatalogueNames());
    Click(Included(), 4);
    Click("RemoveSelectedFields");
    EXPECT_EQ(Entries(Available()), Names{"Designator List"});
    ExpectListsShowTheModel();
}

TEST_F(ParametersForm, TheUsersEntriesReachTheRecord) {
    // selectAll makes the typed "9" replace the masked default instead of being inserted into it.
    auto* separator = Control<QLineEdit>("edtColumnSeparator");
    separator->selectAll();
    QTest::keyClicks(separator, "9");
    QTest::keyClicks(Control("ebFileName"), "Parts.txt");
    // The box starts ticked, so one click clears it.
    Click("cbGenerateCSV");
    Control<QComboBox>("cbSortField")->setCurrentIndex(4);

    // The dialog is accepted first, as OK would, and the record is then read from the model.
    form.accept();
    const TVxPartsListParameters parameters = FillParameters(form.Model());
    EXPECT_EQ(parameters.Separator, 9);
    EXPECT_EQ(parameters.FileName, "Parts.txt");
    EXPECT_FALSE(parameters.GenerateCSV);
    EXPECT_TRUE(parameters.GenerateText && parameters.PrintHeaders &&
                parameters.CompressedDesignators);
    EXPECT_EQ(parameters.SortField, "Designator");
}

TEST_F(ParametersForm, ABlankBetweenSeparatorDigitsIsNoNumber) {
    auto* separator = Control<QLineEdit>("edtColumnSeparator");
    separator->selectAll();
    // Left then Backspace deletes the 1, and the mask keeps its place as a blank.
    QTest::keyClicks(separator, "312");
    // Deleting in a masked field leaves a blank in place.
    QTest::keyClick(separator, Qt::Key_Left);
    QTest::keyClick(separator, Qt::Key_Backspace);
    EXPECT_EQ(form.Model().SeparatorText, "3 2");
    // "3 2" holds no number, so 32 here is the blank fallback, not digits read from the field.
    EXPECT_EQ(FillParameters(form.Model()).Separator, 32);
}

// The ways a user can close the dialog.
enum class TClosing { OK, Enter, Cancel, Escape, CloseButton };

struct CloseCase {
    const char* name;
    TClosing closing;
    QDialog::DialogCode result;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class ParametersFormClosing : public ParametersForm,
                              public ::testing::WithParamInterface<CloseCase> {};

// Every way hides the dialog. Only OK and Enter (OK is the default button) give Accepted.
TEST_P(ParametersFormClosing, GivesTheResult) {
    switch (GetParam().closing) {
    case TClosing::OK:
        Click("OKBtn");
        break;
    case TClosing::Enter:
        QTest::keyClick(&form, Qt::Key_Return);
        break;
    case TClosing::Cancel:
        Click("CancelBtn");
        break;
    case TClosing::Escape:
        QTest::keyClick(&form, Qt::Key_Escape);
        break;
    case TClosing::CloseButton:
        form.close();
        break;
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(ParametersForm, ParametersFormClosing,
                         ::testing::Values(CloseCase{"OK", TClosing::OK, QDialog::Accepted},
                                           CloseCase{"Enter", TClosing::Enter, QDialog::Accepted},
                                           CloseCase{"Cancel", TClosing::Cancel, QDialog::Rejected},
                                           CloseCase{"Escape", TClosing::Escape, QDialog::Rejected},
                                           CloseCase{"CloseButton", TClosing::CloseButton,
                                                     QDialog::Rejected}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParametersForm, HelpShowsTheFormsTopicAndEachControlItsOwn) {
    // Records each help topic the form asks for, in order.
    const THelpAskedFor help;
    Click("HelpBtn");
    // The list's help event goes to its viewport, where the list receives mouse input. Label4 has
    // no context of its own, so it asks for topic 0.
    const std::pair<QWidget*, int> requests[] = {
        {Available()->viewport(), 2},    {Control("AddSelectedFields"), 1},
        {Control("btnMoveDown"), 2},     {Control("btnSaveSettings"), 3},
        {Control("btnReadSettings"), 4}, {Control("cbPrintHeaders"), 5},
        {Control("cbSortField"), 6},     {Control("edtColumnSeparator"), 7},
        {Control("Label4"), 0},
    };
    // The Help button asks for the form's topic, context 0, before any control asks.
    Names expected = {"VXPARTLISTPARAMFORM.HLP#0"};
    for (const auto& [control, context] : requests) {
        // A WhatsThis event at local point (1,1) and its global position, as the context-help
        // pointer would send it.
        QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(1, 1), control->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(control, &whatsThis);
        expected.push_back("VXPARTLISTPARAMFORM.HLP#" + std::to_string(context));
    }
    EXPECT_EQ(help.topics, expected);
}

// The callbacks stand in for the file dialogs, and an empty name means the user cancelled. So the
// first save writes nothing, and the final load leaves the form as it was.
TEST_F(ParametersForm, SaveAndLoadUseTheChosenFile) {
    const TempDir folder;
    const TShownMessages shown;
    std::string chosen;
    form.AskSaveFileName = [&] { return chosen; };
    form.AskOpenFileName = [&] { return chosen; };

    Click("btnSaveSettings"); // cancelled
    Include(form.Model(), {"Quantity", "Part Type"});
    form.Model().SetSortIndex(4);
    form.Model().GenerateText = false;
    form.Model().SeparatorText = "9";
    form.Refresh();
    // Refresh pads "9" to the mask's three places.
    EXPECT_EQ(form.Model().SeparatorText, "9  ");
    chosen = folder.File("Form.pls");
    Click("btnSaveSettings");

    // A second form, loaded from the saved file, must show the same settings in its widgets.
    TFormPartsListParameters loaded;
    loaded.AskOpenFileName = [&] { return chosen; };
    QTest::mouseClick(loaded.findChild<QWidget*>("btnReadSettings"), Qt::LeftButton);
    EXPECT_TRUE(shown.warnings.empty());
    EXPECT_EQ(Entries(loaded.findChild<QListWidget*>("ListBoxIncludedFields")),
              (Names{"Quantity", "Part Type"}));
    EXPECT_EQ(loaded.findChild<QComboBox*>("cbSortField")->currentText(), "Designator");
    EXPECT_FALSE(loaded.findChild<QCheckBox*>("cbGenerateText")->isChecked());
    EXPECT_EQ(loaded.findChild<QLineEdit*>("edtColumnSeparator")->displayText(), "9  ");

    chosen.clear();
    Click("btnReadSettings"); // cancelled
    EXPECT_EQ(form.Model().Included(), (Names{"Quantity", "Part Type"}));
}

// "0032" is four characters, one more than the mask holds. After loading it must read "32 " and
// give 32, not be cut to "003".
TEST_F(ParametersForm, ALoadedSeparatorWithLeadingZerosKeepsItsValue) {
    const TempDir folder;
    const TShownMessages shown;
    TPartsListParametersModel saved;
    saved.SeparatorText = "0032";
    SaveParametersToFile(saved, folder.File("Zeros.pls"));

    EXPECT_TRUE(form.ReadParametersFromFile(folder.File("Zeros.pls")));
    EXPECT_TRUE(shown.warnings.empty());
    EXPECT_EQ(Control<QLineEdit>("edtColumnSeparator")->displayText(), "32 ");
    form.accept();
    EXPECT_EQ(FillParameters(form.Model()).Separator, 32);
}

// The file gives one included field and an unreadable sort field. The load reports failure with
// one warning, yet Footprint stays included and the sort list keeps Part Field 1.
TEST_F(ParametersForm, AFailedLoadShowsWhatWasSet) {
    const TempDir folder;
    const TShownMessages shown;
    const std::string file = folder.Write(
        "Bad.pls", "[IncludedFields]\r\nCount=1\r\nField1=Footprint\r\n[Miscellaneous]\r\n"
                   "SortOnField=Nothing\r\n");
    EXPECT_FALSE(form.ReadParametersFromFile(file));
    EXPECT_EQ(shown.warnings.size(), 1u);
    EXPECT_EQ(Entries(Included()), Names{"Footprint"});
    EXPECT_EQ(Control<QComboBox>("cbSortField")->currentText(), "Part Field 1");
    ExpectListsShowTheModel();
}

} // namespace
