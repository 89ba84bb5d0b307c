/*
 * Builds the parameters dialog in code at fixed positions and keeps a TPartsListParametersModel
 * behind it. A user's change reaches the model through a signal lambda or slot; most slots then
 * call Refresh, which writes the whole model back into the controls while refreshing_ is set, so
 * the signals that this echo raises are ignored. One event filter on every child adds Insert and
 * Delete keys, double-clicks and clicks on the empty part of the lists, and context help, which
 * walks up the parent chain to the nearest help topic. Settings files are chosen through two
 * replaceable askers and read or written by the free functions of SettingsFile.
 */
#include "settings/PartsListParametersForm.h"

#include "host/HelpSystem.h"
#include "settings/SettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>

#include <array>

namespace {

constexpr const char* kHelpFile = "VXPARTLISTPARAMFORM.HLP";
// A control whose property is missing or 0 reads as 0 through toInt, so ShowHelpFor goes on to its
// parent.
constexpr const char* kHelpContextProperty = "helpContext";

// Replaces the base dialog's 384 by 178; the right column of buttons is moved to x = 348 to fit
// the wider form.
constexpr int kClientWidth = 428;
constexpr int kClientHeight = 380;
// The positions and sizes of the controls are laid out for narrow text about 10 pixels
// high: a condensed face at 7.5 points keeps every caption clear of its neighbours.
constexpr double kFontPointSize = 7.5;

// The controls inside a group box are placed for a frame that starts halfway down the
// caption, with the caption standing in a gap of the frame's top line.
const QString kGroupBoxStyle = QStringLiteral(
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 5px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 6px; padding: 0px 2px; }");

// The first filter is the one the dialog starts with, so setting files with the .pls suffix show
// first.
const QString kFileFilter =
    QStringLiteral("Parts list setting files (*.pls *.PLS);;Ini files (*.ini *.INI);;"
                   "Resource files (*.rcs *.RCS);;All files (*)");

// A context of 0 stores no property at all, which leaves the control to share its container's
// topic.
void Name(QWidget* control, const char* name, int helpContext = 0) {
    control->setObjectName(QLatin1String(name));
    if (helpContext != 0) {
        control->setProperty(kHelpContextProperty, helpContext);
    }
}

// With autoDefault off, Enter pressed while such a button has focus still goes to the default OK
// button instead of clicking this one. A null hint leaves the button without a tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry,
                        int helpContext, const char* hint) {
    auto* button = new QPushButton(QLatin1String(caption), parent);
    Name(button, name, helpContext);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    if (hint != nullptr) {
        button->setToolTip(QLatin1String(hint));
    }
    return button;
}

// Labels get only a position; adjustSize fits each to its caption in the small font that the
// constructor sets before CreateControls runs.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, QPoint position) {
    auto* label = new QLabel(QLatin1String(caption), parent);
    Name(label, name);
    label->move(position);
    label->adjustSize();
    return label;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* box = new QGroupBox(QLatin1String(caption), parent);
    Name(box, name);
    box->setGeometry(geometry);
    return box;
}

// Every list carries help context 2. Extended selection lets Shift and Ctrl pick several fields
// for Add and Remove, and with no horizontal scroll bar a wider entry is cut at the list's edge.
QListWidget* MakeList(QWidget* parent, const char* name, QRect geometry, const char* hint,
                      const char* longHint) {
    auto* list = new QListWidget(parent);
    Name(list, name, 2);
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setToolTip(QLatin1String(hint));
    list->setStatusTip(QLatin1String(longHint));
    return list;
}

// All four switches share help context 5, the same topic as the file name field.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* box = new QCheckBox(QLatin1String(caption), parent);
    Name(box, name, 5);
    box->setGeometry(geometry);
    return box;
}

// Shows the entries with their selection; the items are made anew only when the entries
// differ, so that the list keeps its scroll position when only the selection changes.
template <typename TSelected>
void ShowList(QListWidget* list, const std::vector<std::string>& entries, TSelected selected) {
    // Compares the count, then each text in order: items A, B against entries {A, B} are kept,
    // against {B, A} they are rebuilt.
    bool same = list->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list->count(); ++i) {
        same =
            list->item(i)->text() == QString::fromStdString(entries[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        list->clear();
        for (const std::string& entry : entries) {
            list->addItem(QString::fromStdString(entry));
        }
    }
    // Runs whether or not the items were rebuilt, so the selection always comes from the model;
    // setSelected raises selection signals, which callers must guard against.
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setSelected(selected(static_cast<std::size_t>(i)));
    }
}

// Returns an empty string when the dialog is cancelled or gives no file, which callers read as no
// choice. Opening requires an existing file; saving accepts a new name.
std::string AskFileName(QWidget* parent, QFileDialog::AcceptMode mode) {
    const bool save = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(parent,
                       save ? QStringLiteral("Save Parts List Setting File")
                            : QStringLiteral("Open Parts List Setting File"),
                       QString(), kFileFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A save name typed without a suffix gets ".PLS" added.
    dialog.setDefaultSuffix(QStringLiteral("PLS"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // encodeName gives the path in the file system's local 8-bit encoding for the std::string file
    // functions.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace

TFormPartsListParameters::TFormPartsListParameters(QWidget* parent) : TOKRightDlg(parent) {
    setWindowTitle(QStringLiteral("Parts List Parameters"));
    // The caption's help button is what raises the What's This events handled in eventFilter.
    setWindowFlag(Qt::WindowContextHelpButtonHint);
    // Topic 0 is the form's own, shown by the Help button and at the end of ShowHelpFor's walk.
    setProperty(kHelpContextProperty, 0);
    // The font is set before CreateControls so that every child inherits it and MakeLabel's
    // adjustSize measures captions in it.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(kFontPointSize);
    dialogFont.setStretch(QFont::SemiCondensed);
    setFont(dialogFont);
    setFixedSize(kClientWidth, kClientHeight);

    CreateControls();
    // Runs after CreateControls, because the group boxes exist only then.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setStyleSheet(kGroupBoxStyle);
    }
    ConnectControls();
    // The lists' viewports are among the children: a list's mouse events arrive there.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    AskSaveFileName = [this] { return AskFileName(this, QFileDialog::AcceptSave); };
    AskOpenFileName = [this] { return AskFileName(this, QFileDialog::AcceptOpen); };
    // Refresh here puts the model's starting values into the freshly built controls.
    FormCreate();
}

void TFormPartsListParameters::CreateControls() {
    GroupBox1 = MakeGroupBox(this, "GroupBox1", "Fields to Include", {8, 8, 321, 217});
    Label1 = MakeLabel(GroupBox1, "Label1", "Available Fields", {24, 16});
    Label2 = MakeLabel(GroupBox1, "Label2", "Included Fields", {186, 16});
    Label3 = MakeLabel(GroupBox1, "Label3", "Move", {282, 70});
    ListBoxAvailableFields =
        MakeList(GroupBox1, "ListBoxAvailableFields", {16, 32, 97, 153}, "Fields not to be printed",
                 "These are the fields that will not be printed");
    AddSelectedFields = MakeButton(GroupBox1, "AddSelectedFields", "Add >>", {120, 88, 49, 25}, 1,
                                   "Add selected fields to print list");
    RemoveSelectedFields =
        MakeButton(GroupBox1, "RemoveSelectedFields", "< Del", {120, 120, 49, 25}, 1,
                   "Remove selected field from the print list");
    SelectAll = MakeButton(GroupBox1, "SelectAll", "All", {16, 192, 41, 17}, 1,
                           "Select all available fields");
    ClearAll = MakeButton(GroupBox1, "ClearAll", "Clear", {64, 192, 41, 17}, 1,
                          "De-select all available fields");
    ListBoxIncludedFields =
        MakeList(GroupBox1, "ListBoxIncludedFields", {176, 32, 97, 153}, "Fields to be printed",
                 "These are the fields that will be printed");
    btnMoveUp = MakeButton(GroupBox1, "btnMoveUp", "Up", {280, 88, 33, 25}, 2,
                           "Promote the selected field in the print order");
    btnMoveDown = MakeButton(GroupBox1, "btnMoveDown", "Down", {280, 120, 33, 25}, 2,
                             "Demote the selected field in the print order");

    Output = MakeGroupBox(this, "Output", "Output", {8, 232, 417, 65});
    Label7 = MakeLabel(Output, "Label7", "Text File Name", {7, 20});
    ebFileName = new QLineEdit(Output);
    Name(ebFileName, "ebFileName", 5);
    ebFileName->setGeometry(88, 16, 161, 21);
    ebFileName->setToolTip(QStringLiteral("File Name and extension for the text file"));
    Label8 = new QLabel(
        QStringLiteral("(and extension of the Text file). Leave blank for default name"), Output);
    Name(Label8, "Label8");
    Label8->setGeometry(255, 10, 154, 27);
    Label8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label8->setWordWrap(true);
    cbGenerateText = MakeCheckBox(Output, "cbGenerateText", "Text File", {163, 42, 70, 17});
    cbGenerateCSV = MakeCheckBox(Output, "cbGenerateCSV", "CSV File", {249, 42, 64, 17});
    cbPrintHeaders = MakeCheckBox(Output, "cbPrintHeaders", "Print Headers", {326, 42, 88, 17});
    cbDesigCompressed =
        MakeCheckBox(Output, "cbDesigCompressed", "Compressed Designators", {11, 43, 150, 17});

    Sort = MakeGroupBox(this, "Sort", "Sort Field", {8, 304, 201, 73});
    cbSortField = new QComboBox(Sort);
    Name(cbSortField, "cbSortField", 6);
    cbSortField->setGeometry(8, 24, 153, 21);
    cbSortField->setEditable(false);
    cbSortField->setToolTip(QStringLiteral("The output will be sorted on this field"));
    // Filled once, in the model's order, so a combo box index is the same number as an index into
    // SortNames, which SetSortIndex and FillParameters rely on.
    for (const std::string& name : model_.SortNames()) {
        cbSortField->addItem(QString::fromStdString(name));
    }

    Miscellaneous = MakeGroupBox(this, "Miscellaneous", "Miscellaneous", {224, 304, 201, 73});
    Label4 = MakeLabel(Miscellaneous, "Label4", "Inter-column Character", {7, 21});
    Label5 = MakeLabel(Miscellaneous, "Label5", "Decimal ASCII", {43, 34});
    Label6 = MakeLabel(Miscellaneous, "Label6", "<space> = 32", {45, 48});
    edtColumnSeparator = new QLineEdit(Miscellaneous);
    Name(edtColumnSeparator, "edtColumnSeparator", 7);
    edtColumnSeparator->setGeometry(120, 16, 25, 21);
    // Up to three digits, each optional, unfilled places shown as blanks.
    edtColumnSeparator->setInputMask(QStringLiteral("999; "));

    // The base dialog's buttons are moved to the right edge of the wider form, and its frame is
    // not used here.
    OKBtn->setGeometry(348, 8, 75, 25);
    CancelBtn->setGeometry(348, 38, 75, 25);
    Bevel1->setVisible(false);
    // Context 0 and no hint: HelpBtnClick shows the form's topic instead of a topic of its own.
    HelpBtn = MakeButton(this, "HelpBtn", "&Help", {348, 68, 75, 25}, 0, nullptr);
    btnSaveSettings = MakeButton(this, "btnSaveSettings", "Save ...", {348, 120, 75, 25}, 3,
                                 "Save the current settings to a file");
    btnReadSettings = MakeButton(this, "btnReadSettings", "Load ...", {348, 152, 75, 25}, 4,
                                 "Read the settings from a file");

    const std::array<QWidget*, 23> tabOrder = {ListBoxAvailableFields,
                                               AddSelectedFields,
                                               RemoveSelectedFields,
                                               SelectAll,
                                               ClearAll,
                                               ListBoxIncludedFields,
                                               btnMoveUp,
                                               btnMoveDown,
                                               ebFileName,
                                               cbGenerateText,
                                               cbGenerateCSV,
                                               cbPrintHeaders,
                                               cbDesigCompressed,
                                               cbSortField,
                                               edtColumnSeparator,
                                               OKBtn,
                                               CancelBtn,
                                               HelpBtn,
                                               btnSaveSettings,
                                               btnReadSettings,
                                               ListBoxAvailableFields};
    // Chains each control to the next; the Available list stands at both ends, so Tab from the
    // Load button returns to it.
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    }
}

void TFormPartsListParameters::ConnectControls() {
    connect(HelpBtn, &QPushButton::clicked, this, &TFormPartsListParameters::HelpBtnClick);
    connect(SelectAll, &QPushButton::clicked, this, &TFormPartsListParameters::SelectAllClick);
    connect(ClearAll, &QPushButton::clicked, this, &TFormPartsListParameters::ClearAllClick);
    connect(AddSelectedFields, &QPushButton::clicked, this,
            &TFormPartsListParameters::AddSelectedFieldsClick);
    connect(RemoveSelectedFields, &QPushButton::clicked, this,
            &TFormPartsListParameters::RemoveSelectedFieldsClick);
    connect(btnMoveUp, &QPushButton::clicked, this, &TFormPartsListParameters::btnMoveUpClick);
    connect(btnMoveDown, &QPushButton::clicked, this, &TFormPartsListParameters::btnMoveDownClick);
    connect(btnSaveSettings, &QPushButton::clicked, this,
            &TFormPartsListParameters::btnSaveToFileClick);
    connect(btnReadSettings, &QPushButton::clicked, this,
            &TFormPartsListParameters::btnReadSettingsClick);

    // Copies the selection of every item, not just the changed one; no Refresh follows, since the
    // list already shows this state.
    connect(ListBoxAvailableFields, &QListWidget::itemSelectionChanged, this, [this] {
        if (refreshing_) {
            return;
        }
        for (int i = 0; i < ListBoxAvailableFields->count(); ++i) {
            model_.SetAvailableSelected(static_cast<std::size_t>(i),
                                        ListBoxAvailableFields->item(i)->isSelected());
        }
    });
    // Goes through ListBoxIncludedFieldsClick, which also refreshes, so the Up and Down buttons
    // follow the new selection.
    connect(ListBoxIncludedFields, &QListWidget::itemSelectionChanged, this, [this] {
        if (!refreshing_) {
            ListBoxIncludedFieldsClick();
        }
    });
    connect(ListBoxIncludedFields, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_) {
            model_.SetIncludedFocus(row);
        }
    });
    // textEdited fires only for the user's typing, never for setText, so Refresh's writes cannot
    // loop back here and no guard is needed.
    connect(ebFileName, &QLineEdit::textEdited, this,
            [this] { model_.FileName = ebFileName->text().toStdString(); });
    // The field's text as it shows, blanks included: "3 2" must not read as 32.
    connect(edtColumnSeparator, &QLineEdit::textEdited, this,
            [this] { model_.SeparatorText = edtColumnSeparator->displayText().toStdString(); });
    // currentIndexChanged also fires for Refresh's setCurrentIndex, hence the guard.
    connect(cbSortField, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshing_) {
            model_.SetSortIndex(index);
        }
    });
    // Pairs each check box with the model member it drives, so one loop connects all four.
    const std::array<std::pair<QCheckBox*, bool TPartsListParametersModel::*>, 4> switches = {{
        {cbDesigCompressed, &TPartsListParametersModel::CompressedDesignators},
        {cbGenerateText, &TPartsListParametersModel::GenerateText},
        {cbGenerateCSV, &TPartsListParametersModel::GenerateCSV},
        {cbPrintHeaders, &TPartsListParametersModel::PrintHeaders},
    }};
    for (const auto& [box, field] : switches) {
        // A copy: capturing a structured binding is new in C++20, and not every compiler that
        // reads this code (clang 14, which clang-tidy runs on) takes it.
        bool TPartsListParametersModel::*const value = field;
        // toggled fires for Refresh's setChecked too, so the guard keeps that echo from writing
        // the model.
        connect(box, &QCheckBox::toggled, this, [this, value](bool checked) {
            if (!refreshing_) {
                model_.*value = checked;
            }
        });
    }
}

void TFormPartsListParameters::Refresh() {
    // Restores the earlier value when Refresh returns, so a Refresh nested inside another leaves
    // the flag set until the outer one ends.
    const QScopedValueRollback<bool> guard(refreshing_, true);
    ShowList(ListBoxAvailableFields, model_.Available(),
             [this](std::size_t i) { return model_.IsAvailableSelected(i); });
    ShowList(ListBoxIncludedFields, model_.Included(),
             [this](std::size_t i) { return model_.IsIncludedSelected(i); });
    const int focus = model_.IncludedFocus();
    // NoUpdate moves only the current item and leaves the selection that ShowList just set; a
    // negative focus clears the current item.
    ListBoxIncludedFields->selectionModel()->setCurrentIndex(
        focus < 0 ? QModelIndex() : ListBoxIncludedFields->model()->index(focus, 0),
        QItemSelectionModel::NoUpdate);
    btnMoveUp->setEnabled(model_.UpDownEnabled());
    btnMoveDown->setEnabled(model_.UpDownEnabled());

    // A sort index of -1 leaves the combo box showing no item.
    cbSortField->setCurrentIndex(model_.SortIndex());
    const QString fileName = QString::fromStdString(model_.FileName);
    // setText also moves the cursor and clears the undo history, so it is skipped when the text
    // already matches.
    if (ebFileName->text() != fileName) {
        ebFileName->setText(fileName);
    }
    const QString separator = QString::fromStdString(model_.SeparatorText);
    if (edtColumnSeparator->displayText() != separator) {
        // The mask may reshape the text, filling unused places with blanks; the model takes the
        // text as shown, so the next comparison matches and the field is not set again.
        edtColumnSeparator->setText(separator);
        model_.SeparatorText = edtColumnSeparator->displayText().toStdString();
    }
    cbDesigCompressed->setChecked(model_.CompressedDesignators);
    cbGenerateText->setChecked(model_.GenerateText);
    cbGenerateCSV->setChecked(model_.GenerateCSV);
    cbPrintHeaders->setChecked(model_.PrintHeaders);
}

bool TFormPartsListParameters::ReadParametersFromFile(const std::string& fileName) {
    // The result is passed on, but Refresh runs either way, so whatever the read changed in the
    // model is shown.
    const bool read = ::ReadParametersFromFile(model_, fileName);
    Refresh();
    return read;
}

void TFormPartsListParameters::SaveParametersToFile() {
    const std::string fileName = AskSaveFileName ? AskSaveFileName() : std::string();
    // An empty name, or no asker set, means cancelled and nothing is written.
    if (!fileName.empty()) {
        ::SaveParametersToFile(model_, fileName);
    }
}

void TFormPartsListParameters::FormCreate() {
    Refresh();
}

void TFormPartsListParameters::FormClose() {
    // What the fields show when the form closes is what the run gets.
    model_.FileName = ebFileName->text().toStdString();
    model_.SeparatorText = edtColumnSeparator->displayText().toStdString();
}

void TFormPartsListParameters::HelpBtnClick() {
    HelpSystem::ShowHelpContext(kHelpFile, property(kHelpContextProperty).toInt());
}

void TFormPartsListParameters::SelectAllClick() {
    model_.SelectAll();
    Refresh();
}

void TFormPartsListParameters::ClearAllClick() {
    model_.ClearAll();
    Refresh();
}

// The button handlers all follow this pattern: change the model, then Refresh, which rebuilds a
// list only when its entries differ.
void TFormPartsListParameters::AddSelectedFieldsClick() {
    model_.Add();
    Refresh();
}

void TFormPartsListParameters::RemoveSelectedFieldsClick() {
    model_.Remove();
    Refresh();
}

void TFormPartsListParameters::btnMoveUpClick() {
    model_.MoveUp();
    Refresh();
}

void TFormPartsListParameters::btnMoveDownClick() {
    model_.MoveDown();
    Refresh();
}

void TFormPartsListParameters::btnSaveToFileClick() {
    SaveParametersToFile();
}

void TFormPartsListParameters::btnReadSettingsClick() {
    // An empty name means cancelled, and the model is left as it is.
    const std::string fileName = AskOpenFileName ? AskOpenFileName() : std::string();
    if (!fileName.empty()) {
        ReadParametersFromFile(fileName);
    }
}

void TFormPartsListParameters::ListBoxIncludedFieldsClick() {
    // Copies every item's selection and the current row into the model before Refresh, so Up and
    // Down are enabled from the new state.
    for (int i = 0; i < ListBoxIncludedFields->count(); ++i) {
        model_.SetIncludedSelected(static_cast<std::size_t>(i),
                                   ListBoxIncludedFields->item(i)->isSelected());
    }
    model_.SetIncludedFocus(ListBoxIncludedFields->currentRow());
    Refresh();
}

void TFormPartsListParameters::ListBoxAvailableFieldsDblClick() {
    AddSelectedFieldsClick();
}

void TFormPartsListParameters::ListBoxIncludedFieldsDblClick() {
    RemoveSelectedFieldsClick();
}

void TFormPartsListParameters::ListBoxAvailableFieldsKeyDown(int key) {
    if (key == Qt::Key_Insert) {
        AddSelectedFieldsClick();
    }
}

void TFormPartsListParameters::ListBoxIncludedFieldsKeyDown(int key) {
    if (key == Qt::Key_Delete) {
        RemoveSelectedFieldsClick();
    }
}

// FormClose runs for every ending, OK, Cancel, Escape or the close button, before the base class
// closes the dialog.
void TFormPartsListParameters::done(int result) {
    FormClose();
    TOKRightDlg::done(result);
}

// Example: Label1 has no topic and neither has GroupBox1, so the walk reaches the form and shows
// topic 0, while a click on either list finds 2 at once.
void TFormPartsListParameters::ShowHelpFor(const QWidget* widget) {
    // A control without a topic of its own shares its container's, and at last the form's.
    for (; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        if (const int context = widget->property(kHelpContextProperty).toInt(); context != 0) {
            HelpSystem::ShowHelpContext(kHelpFile, context);
            return;
        }
    }
    HelpBtnClick();
}

bool TFormPartsListParameters::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == ListBoxAvailableFields) {
            ListBoxAvailableFieldsKeyDown(static_cast<QKeyEvent*>(event)->key());
        } else if (watched == ListBoxIncludedFields) {
            ListBoxIncludedFieldsKeyDown(static_cast<QKeyEvent*>(event)->key());
        }
        // Returning false passes the key on, so the list still moves its selection and cursor
        // after Insert or Delete.
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // A click below the entries keeps the selection, as the platform's list boxes do:
        // it is the first half of a double-click there, which must still find it.
        for (QListWidget* list : {ListBoxAvailableFields, ListBoxIncludedFields}) {
            // Only a press or release on the empty part of a list's viewport is consumed; one on
            // an item goes on as usual.
            if (watched == list->viewport() &&
                list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == nullptr) {
                list->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
        return TOKRightDlg::eventFilter(watched, event);
    case QEvent::MouseButtonDblClick:
        // The lists' own double-click signal comes only from an item; the empty part below
        // the items counts too. The event stops here: passed on, it would act as a press and
        // select whichever entry the move has brought under the pointer.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == ListBoxAvailableFields->viewport()) {
                ListBoxAvailableFieldsDblClick();
                return true;
            }
            if (watched == ListBoxIncludedFields->viewport()) {
                ListBoxIncludedFieldsDblClick();
                return true;
            }
        }
        return TOKRightDlg::eventFilter(watched, event);
    case QEvent::QueryWhatsThis:
        // Accepting the query marks every watched widget as having help, so What's This mode
        // offers it everywhere.
        event->accept();
        return true;
    case QEvent::WhatsThis:
        // When the watched object is not a widget, the cast gives null and ShowHelpFor shows the
        // form's topic.
        ShowHelpFor(qobject_cast<QWidget*>(watched));
        event->accept();
        return true;
    default:
        return TOKRightDlg::eventFilter(watched, event);
    }
}
