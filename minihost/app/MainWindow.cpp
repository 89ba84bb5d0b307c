/*
 * Main window of the host: a tree of the open design database's documents beside a read-only view
 * of the selected document, with menu actions to open or create a database, import sheets and
 * sub-sheets, export, refresh and run the parts-list command. entries_ holds the flat list from
 * DocumentTreeEntries, and each tree item stores its index into it. Selected maps a selection back
 * to an entry this way, so FillTree always replaces entries_ and the items together. Each action's
 * work runs inside Attempt, which turns an exception into a status line and an error box. While
 * the window lives, the client's refresh requests rebuild the tree.
 */
#include "minihost/app/MainWindow.h"

#include "host/LineBreaks.h"
#include "host/RouterProtocol.h"
#include "minihost/app/ChangedDocuments.h"
#include "minihost/app/DocumentsFolder.h"
#include "minihost/app/ExportDocument.h"
#include "minihost/app/HostMessages.h"
#include "minihost/app/ImportSheet.h"
#include "minihost/app/LaunchRequest.h"
#include "minihost/app/RunCommand.h"
#include "minihost/app/SheetFile.h"
#include "minihost/client/ClientState.h"

#include <QAction>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStyle>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace minihost::app {

namespace {

// The role under which each tree item keeps its index into entries_.
constexpr int kEntryRole = Qt::UserRole;
const QString kDatabaseFilter = QStringLiteral("Design databases (*.ddb);;All files (*)");
const QString kSheetFilter = QStringLiteral("Sheets (*.sch *.csv *.txt);;All files (*)");
const QString kCommandTitle = QStringLiteral("Generate Consolidated Parts List");

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A document's bytes as the view shows them: lines split as every reader of the system
// splits them, the text read as UTF-8 where it is that, else one character per byte, so that
// every byte shows.
QString ViewText(std::string_view bytes) {
    std::string joined;
    joined.reserve(bytes.size());
    // Here every line, the last one included, ends in '\n'.
    for (std::string_view line; LineBreaks::TakeLine(bytes, line);) {
        joined += line;
        joined += '\n';
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(QByteArrayView(joined.data(), static_cast<qsizetype>(joined.size())));
    // Latin-1 maps each byte to one character, so text that is not valid UTF-8 still shows all of
    // its bytes.
    if (decoder.hasError()) {
        return QString::fromLatin1(joined.data(), static_cast<qsizetype>(joined.size()));
    }
    return text;
}

// Folders, sheets and any other kind each get their own standard icon.
QIcon IconOf(const QStyle& style, const TTreeEntry& entry) {
    if (entry.IsFolder()) {
        return style.standardIcon(QStyle::SP_DirIcon);
    }
    if (entry.kind == kSheetKind) {
        return style.standardIcon(QStyle::SP_FileDialogDetailedView);
    }
    return style.standardIcon(QStyle::SP_FileIcon);
}

// Only the last path component is kept; it becomes an imported sheet's document name.
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

TMainWindow::TMainWindow(std::ostream& lines)
    : messages_(std::make_unique<THostMessages>(this, lines)) {
    setWindowTitle(QStringLiteral("minihost"));
    auto* splitter = new QSplitter(this);
    tree_ = new QTreeWidget(splitter);
    tree_->setObjectName(QStringLiteral("documentTree"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_ = new QPlainTextEdit(splitter);
    view_->setObjectName(QStringLiteral("documentView"));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Fixed pitch, so that the text report's columns line up as written.
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    splitter->addWidget(tree_);
    splitter->addWidget(view_);
    // The view takes any extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 700});
    setCentralWidget(splitter);
    CreateActions();
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &TMainWindow::SelectionChanged);
    connect(tree_, &QTreeWidget::itemActivated, this, &TMainWindow::Activated);
    // Captures `this`, which is why the destructor clears the listener.
    TClientState::Instance().SetRefreshListener([this] { RefreshTree(); });
    resize(1000, 640);
    // Sets the actions' enabled state once at the start: with no database and no selection, only
    // open, new and quit are enabled.
    SelectionChanged();
    Status(QStringLiteral("No design database open: File > Open Design Database... or New "
                          "Design Database..."));
}

TMainWindow::~TMainWindow() {
    TClientState::Instance().SetRefreshListener({});
}

// Returns the action so that actions depending on the selection or the database can be kept and
// enabled later; the menu owns it.
QAction& TMainWindow::AddAction(QMenu& menu, const char* name, const QString& text,
                                const QKeySequence& shortcut, void (TMainWindow::*slot)()) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    return *action;
}

void TMainWindow::CreateActions() {
    QMenu& file = *menuBar()->addMenu(QStringLiteral("&File"));
    AddAction(file, "actionOpen", QStringLiteral("&Open Design Database..."), QKeySequence::Open,
              &TMainWindow::AskOpenDatabase);
    AddAction(file, "actionNew", QStringLiteral("&New Design Database..."), QKeySequence::New,
              &TMainWindow::AskNewDatabase);
    file.addSeparator();
    importSheet_ = &AddAction(file, "actionImportSheet", QStringLiteral("&Import Sheet..."),
                              QKeySequence(QStringLiteral("Ctrl+I")), &TMainWindow::AskImportSheet);
    importSubSheet_ =
        &AddAction(file, "actionImportSubSheet", QStringLiteral("Import &Sub-sheet..."),
                   QKeySequence(QStringLiteral("Ctrl+Shift+I")), &TMainWindow::AskImportSubSheet);
    exportDocument_ =
        &AddAction(file, "actionExport", QStringLiteral("&Export Document..."),
                   QKeySequence(QStringLiteral("Ctrl+E")), &TMainWindow::AskExportDocument);
    file.addSeparator();
    AddAction(file, "actionQuit", QStringLiteral("&Quit"), QKeySequence::Quit, &TMainWindow::Quit);
    QMenu& view = *menuBar()->addMenu(QStringLiteral("&View"));
    refresh_ = &AddAction(view, "actionRefresh", QStringLiteral("&Refresh"), QKeySequence::Refresh,
                          &TMainWindow::RefreshTree);
    QMenu& tools = *menuBar()->addMenu(QStringLiteral("&Tools"));
    generate_ =
        &AddAction(tools, "actionGenerate", QStringLiteral("&Generate Consolidated Parts List"),
                   QKeySequence(), &TMainWindow::GenerateConsolidatedPartsList);
}

// Only std::exception is caught. The status bar gets a one-line form of the message, and the box
// puts it on a new line.
template <class TAction> void TMainWindow::Attempt(const QString& failed, TAction&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Status(failed + QStringLiteral(": ") + Text(e.what()));
        QMessageBox::critical(this, QStringLiteral("minihost"),
                              failed + QStringLiteral(":\n") + Text(e.what()));
    }
}

void TMainWindow::OpenDatabase(const std::string& path) {
    // Opened into a local and listed before it replaces database_, so a file that fails leaves the
    // current database and tree as they were.
    auto database = ddb::DesignDatabase::Open(path);
    DocumentTreeEntries(database); // a file that opens but cannot be listed is refused here
    database_ = std::move(database);
    setWindowTitle(QStringLiteral("minihost - ") + Text(database_->Path()));
    FillTree(std::nullopt);
    Status(QStringLiteral("Opened ") + Text(database_->Path()));
}

void TMainWindow::AskOpenDatabase() {
    const auto file =
        FileDialogs.open(*this, QStringLiteral("Open Design Database"), kDatabaseFilter, QString());
    if (file) {
        Attempt(QStringLiteral("Cannot open ") + Text(*file), [&] { OpenDatabase(*file); });
    }
}

void TMainWindow::AskNewDatabase() {
    const auto file = FileDialogs.save(*this, QStringLiteral("New Design Database"),
                                       kDatabaseFilter, QStringLiteral("design.ddb"));
    if (file) {
        Attempt(QStringLiteral("Cannot create ") + Text(*file), [&] {
            CreateDesignDatabase(*file);
            // OpenDatabase sets "Opened", and the next line replaces it with "Created".
            OpenDatabase(*file);
            Status(QStringLiteral("Created ") + Text(database_->Path()));
        });
    }
}

void TMainWindow::AskImportSheet() {
    ImportSheetFile(std::nullopt);
}

void TMainWindow::AskImportSubSheet() {
    const TTreeEntry* entry = Selected();
    // Does nothing unless a sheet is selected. Its CommandName is passed as `under`, which
    // ImportSheet resolves.
    if (entry != nullptr && entry->kind == kSheetKind) {
        ImportSheetFile(entry->CommandName());
    }
}

void TMainWindow::ImportSheetFile(const std::optional<std::string>& under) {
    if (!database_) {
        return;
    }
    const QString caption = under ? QStringLiteral("Import Sub-sheet under ") + Text(*under)
                                  : QStringLiteral("Import Sheet");
    const auto file = FileDialogs.open(*this, caption, kSheetFilter, QString());
    if (!file) {
        return;
    }
    Attempt(QStringLiteral("Cannot import ") + Text(*file), [&] {
        // A name already taken makes ImportSheet throw, and Attempt reports it; nothing is
        // renamed.
        const std::string name = FileName(*file);
        const ddb::DocumentInfo sheet =
            ImportSheet(*database_, ReadUserFile(*file), *file, name, under);
        // The tree is rebuilt with the new sheet selected.
        FillTree(sheet.Id);
        Status(QStringLiteral("Imported ") + Text(*file) + QStringLiteral(" as ") +
               Text(sheet.Name) + (under ? QStringLiteral(" under ") + Text(*under) : QString()));
    });
}

void TMainWindow::AskExportDocument() {
    const TTreeEntry* entry = Selected();
    if (entry == nullptr || entry->IsFolder()) {
        return;
    }
    const std::string name = entry->CommandName();
    const auto file = FileDialogs.save(*this, QStringLiteral("Export Document"),
                                       QStringLiteral("All files (*)"), Text(entry->name));
    if (!file) {
        return;
    }
    Attempt(QStringLiteral("Cannot export ") + Text(name), [&] {
        // ExportDocument's text output is discarded; the window reports through the status bar
        // instead.
        std::ostringstream unused;
        ExportDocument(*database_, name, *file, unused);
        Status(QStringLiteral("Exported ") + Text(name) + QStringLiteral(" to ") + Text(*file));
    });
}

void TMainWindow::Quit() {
    close();
}

void TMainWindow::RefreshTree() {
    if (!database_) {
        return;
    }
    const TTreeEntry* entry = Selected();
    // Kept as an id rather than a pointer, because FillTree replaces entries_ and a pointer into
    // it would dangle.
    const std::optional<ddb::DocumentId> selected =
        entry != nullptr ? entry->id : std::optional<ddb::DocumentId>();
    Attempt(QStringLiteral("Cannot read ") + Text(database_->Path()), [&] {
        FillTree(selected);
        Status(QStringLiteral("Refreshed ") + Text(database_->Path()));
    });
}

void TMainWindow::GenerateConsolidatedPartsList() {
    const TTreeEntry* entry = Selected();
    if (!database_ || entry == nullptr || entry->kind != kSheetKind) {
        return;
    }
    // Copied: the tree is rebuilt while the command runs (the client's refresh requests).
    const ddb::DocumentId sheetId = *entry->id;
    const QString sheetName = Text(entry->name);
    Attempt(kCommandTitle + QStringLiteral(" on ") + sheetName + QStringLiteral(" failed"), [&] {
        const auto sheet = database_->GetDocument(sheetId);
        if (!sheet) {
            throw std::runtime_error("the sheet is no longer in the design database");
        }
        // Stamps taken before the run are compared with those after it, over the listing made
        // after the run, to find a text report the run wrote. When one is found it is selected;
        // otherwise the sheet stays selected.
        const TDocumentStamps before = DocumentStamps(*database_, entries_);
        const TLaunchOutcome launch =
            LaunchOnSheet(*database_, *sheet, LaunchParameters(std::nullopt, {}), *this, false);
        const std::vector<TTreeEntry> entries = DocumentTreeEntries(*database_);
        const auto report = NewTextReport(entries, before, DocumentStamps(*database_, entries));
        FillTree(report ? report : std::optional<ddb::DocumentId>(sheetId));
        const QString on = kCommandTitle + QStringLiteral(" on ") + sheetName;
        // The outcomes are checked in this order: the plug-in did not take the launch, it
        // completed, it sent some other result message, or it sent none, which counts as
        // cancelled.
        if (launch.routerResult != RouterProtocol::kHandled) {
            Status(on + QStringLiteral(": the plug-in did not take the launch (router result ") +
                   QString::number(launch.routerResult) + QStringLiteral(")"));
        } else if (launch.seen.resultMessage && *launch.seen.resultMessage == kProcessingComplete) {
            // Read after FillTree, so it names the report when one was selected.
            const TTreeEntry* shown = Selected();
            Status(on + QStringLiteral(": reports written") +
                   (report && shown != nullptr
                        ? QStringLiteral(", ") + Text(shown->name) + QStringLiteral(" shown")
                        : QString()));
        } else if (launch.seen.resultMessage) {
            Status(on + QStringLiteral(" reported a problem: its progress log was shown"));
        } else {
            Status(on + QStringLiteral(": cancelled, nothing was run"));
        }
    });
}

void TMainWindow::FillTree(std::optional<ddb::DocumentId> select) {
    // Listed before the tree is touched, so a listing failure leaves entries_ and the tree intact.
    std::vector<TTreeEntry> entries = DocumentTreeEntries(*database_);
    // Signals are blocked so that clearing and refilling do not run SelectionChanged on a
    // half-built tree; it is called once at the end instead.
    const QSignalBlocker blocker(tree_);
    entries_ = std::move(entries);
    tree_->clear();
    std::vector<QTreeWidgetItem*> above;
    QTreeWidgetItem* selected = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TTreeEntry& entry = entries_[i];
        // `above` is the chain of ancestors: resizing it to the depth drops deeper items, so the
        // parent is the last one left. For depths 0, 1, 2, 1, the fourth item's parent is the
        // first item.
        above.resize(entry.depth);
        auto* item = above.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(above.back());
        item->setText(0, Text(entry.name));
        item->setText(1, Text(entry.kind));
        item->setIcon(0, IconOf(*style(), entry));
        item->setData(0, kEntryRole, QVariant::fromValue(static_cast<qulonglong>(i)));
        above.push_back(item);
        // Compares optionals, so only an entry whose id equals `select` matches.
        if (select && entry.id == select) {
            selected = item;
        }
    }
    tree_->expandAll();
    if (selected != nullptr) {
        tree_->setCurrentItem(selected);
    }
    SelectionChanged();
}

const TTreeEntry* TMainWindow::Selected() const {
    const QList<QTreeWidgetItem*> items = tree_->selectedItems();
    if (items.isEmpty()) {
        return nullptr;
    }
    // The tree allows a single selection, so the first selected item is the only one.
    const auto index = static_cast<std::size_t>(items.front()->data(0, kEntryRole).toULongLong());
    // Checked against entries_, so an index that does not fit gives null instead of reading out of
    // range.
    return index < entries_.size() ? &entries_[index] : nullptr;
}

void TMainWindow::SelectionChanged() {
    const TTreeEntry* entry = Selected();
    const bool sheet = entry != nullptr && entry->kind == kSheetKind;
    generate_->setEnabled(sheet);
    importSubSheet_->setEnabled(sheet);
    exportDocument_->setEnabled(entry != nullptr && !entry->IsFolder());
    // These two actions need only an open database.
    importSheet_->setEnabled(database_.has_value());
    refresh_->setEnabled(database_.has_value());
    ShowDocument(entry);
}

void TMainWindow::Activated(QTreeWidgetItem* item) {
    const TTreeEntry* entry = Selected();
    if (entry != nullptr && entry->IsFolder()) {
        // Activating a folder toggles it; activating a document moves focus to the view.
        item->setExpanded(!item->isExpanded());
    } else if (entry != nullptr) {
        view_->setFocus();
    }
}

void TMainWindow::ShowDocument(const TTreeEntry* entry) {
    if (entry == nullptr || entry->IsFolder()) {
        view_->clear();
        return;
    }
    try {
        // A read failure is shown in the view, not as a box, since this runs on every selection
        // change.
        view_->setPlainText(ViewText(database_->ReadContent(*entry->id)));
    } catch (const std::exception& e) {
        view_->setPlainText(QStringLiteral("(cannot be read: ") + Text(e.what()) +
                            QStringLiteral(")"));
    }
}

void TMainWindow::Status(const QString& text) {
    // Shown without a timeout, so each message stays until the next one.
    statusBar()->showMessage(text);
}

} // namespace minihost::app
