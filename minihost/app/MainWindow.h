#pragma once

#include "minihost/app/DocumentTree.h"
#include "minihost/app/FileDialogs.h"
#include "minihost/ddb/DesignDatabase.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QAction;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace minihost::app {

class THostMessages;

/// The host's main window: the design database as a tree on the left ("documentTree":
/// folders, sheets with their sub-sheets, text documents; name and kind), the selected
/// document's text on the right ("documentView", read-only, fixed pitch), a status bar line
/// for what the last action did, and the menus
///     File   Open Design Database... (Ctrl+O), New Design Database... (Ctrl+N),
///            Import Sheet... (Ctrl+I), Import Sub-sheet... (Ctrl+Shift+I, under the selected
///            sheet), Export Document... (Ctrl+E), Quit (Ctrl+Q)
///     View   Refresh (F5)
///     Tools  Generate Consolidated Parts List (only while a schematic sheet is selected)
/// The command runs as `run` does (LaunchOnSheet), with the real dialogs: the result dialog is
/// centred on this window, and the host's errors and warnings are message boxes on it while
/// it lives. The client's refresh requests during a run update the tree; afterwards the new
/// text report is selected. Enter on a folder opens or closes it, on a document moves to its
/// text. A failure of an action is a message box and a status line; the window stays.
class TMainWindow : public QMainWindow {
public:
    /// `lines` takes what has no window of its own (help requests).
    explicit TMainWindow(std::ostream& lines);
    ~TMainWindow() override;
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    /// Shows the design database `path`; throws (and keeps what was shown) when it cannot
    /// be opened.
    void OpenDatabase(const std::string& path);

    /// The database shown, if any.
    const std::optional<ddb::DesignDatabase>& Database() const { return database_; }

    /// The file dialogs the File menu uses.
    TFileDialogs FileDialogs = TFileDialogs::Standard();

private:
    void CreateActions();
    QAction& AddAction(QMenu& menu, const char* name, const QString& text,
                       const QKeySequence& shortcut, void (TMainWindow::*slot)());

    void AskOpenDatabase();
    void AskNewDatabase();
    void AskImportSheet();
    void AskImportSubSheet();
    void AskExportDocument();
    void Quit();
    void RefreshTree();
    void GenerateConsolidatedPartsList();

    // Runs `action`; a failure becomes a message box and the status line `failed: <reason>`.
    template <class TAction> void Attempt(const QString& failed, TAction&& action);
    void ImportSheetFile(const std::optional<std::string>& under);
    void FillTree(std::optional<ddb::DocumentId> select);
    const TTreeEntry* Selected() const;
    void SelectionChanged();
    void Activated(QTreeWidgetItem* item);
    void ShowDocument(const TTreeEntry* entry);
    void Status(const QString& text);

    std::unique_ptr<THostMessages> messages_;
    std::optional<ddb::DesignDatabase> database_;
    std::vector<TTreeEntry> entries_;
    QTreeWidget* tree_ = nullptr;
    QPlainTextEdit* view_ = nullptr;
    QAction* importSubSheet_ = nullptr;
    QAction* exportDocument_ = nullptr;
    QAction* refresh_ = nullptr;
    QAction* importSheet_ = nullptr;
    QAction* generate_ = nullptr;
};

} // namespace minihost::app
