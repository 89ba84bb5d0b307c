// The host's main window driven as a user drives it, offscreen, with the real plug-in loaded
// by the window's command (this test links none of the plug-in's code) and the file dialogs
// answered by the test.
#include "minihost/app/MainWindow.h"

#include "minihost/app/DemoProject.h"
#include "minihost/app/DocumentsFolder.h"
#include "support/BomText.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using minihost::app::TMainWindow;
using testing_support::AnswerNextModal;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::TempDir;

// Looks up an action by object name; a missing one is reported as a test failure naming it.
QAction& Action(const TMainWindow& window, const char* name) {
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return *action;
}

// The tree and the view are found by their object names, documentTree and documentView.
QTreeWidget& Tree(const TMainWindow& window) {
    return *window.findChild<QTreeWidget*>(QStringLiteral("documentTree"));
}

QString ViewText(const TMainWindow& window) {
    return window.findChild<QPlainTextEdit*>(QStringLiteral("documentView"))->toPlainText();
}

// Gives the first selected item's text, or an empty string when nothing is selected.
QString Selected(const TMainWindow& window) {
    const QList<QTreeWidgetItem*> items = Tree(window).selectedItems();
    return items.isEmpty() ? QString() : items.front()->text(0);
}

// Clicks the entry, as a user picks it in the tree.
void Click(TMainWindow& window, const QString& name) {
    // The entry must be unique across all levels; it is scrolled into view first so its rectangle
    // lies inside the viewport when the click lands on its centre.
    QTreeWidget& tree = Tree(window);
    const QList<QTreeWidgetItem*> found =
        tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    tree.scrollToItem(found.front());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      tree.visualItemRect(found.front()).center());
    ASSERT_EQ(Selected(window), name);
}

// Counts the parents above the entry: a top-level item such as the Documents folder gives 0, and
// so does a name not found, since found.value(0) is then null.
int Depth(const TMainWindow& window, const QString& name) {
    const QList<QTreeWidgetItem*> found =
        Tree(window).findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    int depth = 0;
    for (const QTreeWidgetItem* up = found.value(0); up != nullptr && up->parent() != nullptr;
         up = up->parent()) {
        ++depth;
    }
    return depth;
}

// The text as the view shows it: the document's lines, each ended by "\n".
QString AsShown(const std::string& text) {
    // Every CR is dropped, so a CR LF document compares equal to the view's LF-only text.
    std::string shown;
    for (char c : text) {
        if (c != '\r') {
            shown += c;
        }
    }
    return QString::fromUtf8(shown);
}

void Select(QListWidget& list, const std::vector<QString>& names) {
    // The selection is cleared first so only the named items end up selected; each name must match
    // exactly one item.
    list.clearSelection();
    for (const QString& name : names) {
        const QList<QListWidgetItem*> items = list.findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        items.front()->setSelected(true);
    }
}

// Buttons are found by object name, such as OKBtn or CancelBtn, and clicked as a user would.
void Press(QDialog& dialog, const char* button) {
    auto* found = dialog.findChild<QAbstractButton*>(QLatin1String(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

class MainWindow : public ::testing::Test {
protected:
    // The demo project is built fresh in the temporary folder before the window is shown.
    void SetUp() override {
        project = minihost::app::BuildDemoProject(dir.File("demo"));
        window.show();
    }

    TempDir dir;
    minihost::app::TDemoProject project;
    // lines is declared before window, so it exists when the window is constructed with it and
    // outlives the window.
    std::ostringstream lines;
    TMainWindow window{lines};
};

TEST_F(MainWindow, RunsTheCommandOnASubSheetWithTheRealDialogsAndShowsTheNewReport) {
    // The open dialog returns the demo database path without showing anything.
    window.FileDialogs.open = [&](QWidget&, const QString&, const QString&, const QString&) {
        return std::optional<std::string>(project.database);
    };
    Action(window, "actionOpen").trigger();
    Click(window, QStringLiteral("Documents"));
    // A folder is no sheet, so Generate stays disabled until a sheet is picked.
    EXPECT_FALSE(Action(window, "actionGenerate").isEnabled());
    Click(window, QStringLiteral("filter.sch")); // a sub-sheet of a sub-sheet
    // filter.sch has three parents above it: audio.sch, main.sch and the Documents folder.
    EXPECT_EQ(Depth(window, QStringLiteral("filter.sch")), 3);
    ASSERT_TRUE(Action(window, "actionGenerate").isEnabled());

    bool parametersSeen = false;
    QString resultMessage;
    bool centred = false;
    // The handler for the result dialog is registered inside the parameters handler, before OK is
    // pressed, because the result dialog opens only after the parameters dialog is accepted.
    AnswerNextModal([&](QDialog& parameters) {
        parametersSeen = true;
        auto& included =
            *parameters.findChild<QListWidget*>(QStringLiteral("ListBoxIncludedFields"));
        auto& available =
            *parameters.findChild<QListWidget*>(QStringLiteral("ListBoxAvailableFields"));
        included.selectAll();
        Press(parameters, "RemoveSelectedFields");
        Select(available, {QStringLiteral("Part Type"), QStringLiteral("Quantity"),
                           QStringLiteral("Designator List")});
        Press(parameters, "AddSelectedFields");
        AnswerNextModal([&](QDialog& result) {
            resultMessage =
                result.findChild<QPlainTextEdit*>(QStringLiteral("memoMessage"))->toPlainText();
            // Up to 2 pixels between the two centres are allowed.
            centred = (result.frameGeometry().center() - window.frameGeometry().center())
                          .manhattanLength() <= 2;
            Press(result, "OKBtn");
        });
        Press(parameters, "OKBtn");
    });
    Action(window, "actionGenerate").trigger();

    EXPECT_TRUE(parametersSeen);
    EXPECT_EQ(resultMessage, QStringLiteral("Parts List Processing Complete"));
    EXPECT_TRUE(centred);
    // The report of the whole project lands beside its top sheet and is shown.
    EXPECT_EQ(Selected(window), QStringLiteral("main.TXT"));
    // A second handle on the database reads what the run stored.
    const auto database = minihost::ddb::DesignDatabase::Open(project.database);
    const std::string report = database.ReadContent("Documents", "main.TXT");
    EXPECT_EQ(ViewText(window), AsShown(report));
    // The columns chosen in the dialog, in their order, and no other.
    EXPECT_NE(report.find("\r\nPart Type     Qty Designator   "), std::string::npos) << report;
    EXPECT_EQ(report.find("Description"), std::string::npos) << report;
    EXPECT_TRUE(Tree(window)
                    .findItems(QStringLiteral("main.CSV"), Qt::MatchExactly | Qt::MatchRecursive)
                    .size() == 1);
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("reports written")))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_FALSE(Action(window, "actionGenerate").isEnabled()) << "a report is no sheet";
}

TEST_F(MainWindow, CancellingTheParametersRunsNothing) {
    // OpenDatabase opens the demo without going through the file dialog.
    window.OpenDatabase(project.database);
    Click(window, QStringLiteral("power.sch"));
    AnswerNextModal([](QDialog& parameters) { Press(parameters, "CancelBtn"); });
    Action(window, "actionGenerate").trigger();
    // After cancelling, the selection stays on the sheet and no report is stored.
    EXPECT_EQ(Selected(window), QStringLiteral("power.sch"));
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("nothing was run")));
    EXPECT_FALSE(minihost::ddb::DesignDatabase::Open(project.database)
                     .FindDocument("Documents", "main.TXT"));
}

TEST_F(MainWindow, CreatesImportsAndExportsThroughTheFileMenu) {
    // The top sheet has two components with CR LF ends; the sub-sheet uses LF and has no final
    // line end.
    const std::string sheet = HeaderLine() + "\r\n" + ComponentLine("R1", "10k") + "\r\n" +
                              ComponentLine("C1", "1u") + "\r\n";
    const std::string top = dir.Write("top.sch", sheet);
    const std::string sub = dir.Write("sub.sch", HeaderLine() + "\n" + ComponentLine("U1", "x"));
    const std::string notASheet = dir.Write("notes.sch", "just a note\n");
    std::optional<std::string> answer;
    window.FileDialogs.open = [&](QWidget&, const QString&, const QString&, const QString&) {
        return answer;
    };
    // Both dialogs return whatever answer holds when called, so each step below sets it before
    // triggering its action.
    window.FileDialogs.save = window.FileDialogs.open;

    answer = dir.File("new.ddb");
    Action(window, "actionNew").trigger();
    ASSERT_TRUE(window.Database().has_value());
    answer = top;
    Action(window, "actionImportSheet").trigger();
    EXPECT_EQ(Selected(window), QStringLiteral("top.sch"));
    answer = sub;
    // The sub-sheet goes under the selected sheet, top.sch, which the previous import left
    // selected, giving it two parents.
    Action(window, "actionImportSubSheet").trigger();
    EXPECT_EQ(Selected(window), QStringLiteral("sub.sch"));
    EXPECT_EQ(Depth(window, QStringLiteral("sub.sch")), 2) << "owned by top.sch";

    Click(window, QStringLiteral("top.sch"));
    answer = dir.File("exported.sch");
    Action(window, "actionExport").trigger();
    // Export writes the selected sheet; its bytes must equal the imported file, CR LF ends
    // included.
    std::ifstream exported(*answer, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(exported), {}), sheet);

    // A file that is no sheet is refused with the reason, in a box on the window.
    QString boxText;
    // The message box's text is kept and the box accepted, so the refused import can finish.
    AnswerNextModal([&](QDialog& box) {
        boxText = static_cast<QMessageBox&>(box).text();
        box.accept();
    });
    answer = notASheet;
    Action(window, "actionImportSheet").trigger();
    EXPECT_TRUE(boxText.contains(QStringLiteral("notes.sch"))) << boxText.toStdString();
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith(QStringLiteral("Cannot import")));
    EXPECT_TRUE(Tree(window).findItems(QStringLiteral("notes.sch"), Qt::MatchRecursive).isEmpty());

    // A cancelled dialog does nothing.
    answer.reset();
    Action(window, "actionImportSheet").trigger();
    // An empty answer imports nothing, leaving only the Documents folder at the top.
    EXPECT_EQ(Tree(window).topLevelItemCount(), 1);
}

TEST_F(MainWindow, TheKeyboardRefreshesAndOpens) {
    window.OpenDatabase(project.database);
    // Key clicks need the window to be active, so the test waits until it is.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The document is added through a separate handle, so the tree does not show it until F5
    // rereads the database.
    minihost::ddb::DesignDatabase::Open(project.database)
        .PutDocument("Documents", "added.txt", "Text", std::nullopt, "added\r\n");
    EXPECT_TRUE(Tree(window).findItems(QStringLiteral("added.txt"), Qt::MatchRecursive).isEmpty());
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(Tree(window).findItems(QStringLiteral("added.txt"), Qt::MatchRecursive).size(), 1);

    Click(window, QStringLiteral("added.txt"));
    // Return on the tree opens the selected document into the view and moves focus there; its CR
    // LF text shows with a line feed only.
    QTest::keyClick(Tree(window).viewport(), Qt::Key_Return);
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>(QStringLiteral("documentView"))->hasFocus());
    EXPECT_EQ(ViewText(window), QStringLiteral("added\n"));
}

} // namespace
