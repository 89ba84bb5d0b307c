// Writes the picture of the host's main window that the documentation shows: the sample
// project after "Generate Consolidated Parts List" ran on its sub-sheet audio.sch, with the
// new text report selected. The command runs as a user runs it, the plug-in loaded and its
// dialogs answered (four columns chosen, OK, then OK in the result dialog). Runs without a
// display (offscreen).
#include "minihost/app/DemoProject.h"
#include "minihost/app/MainWindow.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"
#include "tools/PictureFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdio>
#include <exception>
#include <iostream>

namespace {

void Press(QDialog& dialog, const char* name) {
    if (auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name))) {
        button->click();
    } else {
        dialog.reject();
    }
}

// The columns of the sample's settings file, chosen in the dialog.
void ChooseColumns(QDialog& parameters) {
    auto* included = parameters.findChild<QListWidget*>(QStringLiteral("ListBoxIncludedFields"));
    auto* available = parameters.findChild<QListWidget*>(QStringLiteral("ListBoxAvailableFields"));
    if (included == nullptr || available == nullptr) {
        return;
    }
    included->selectAll();
    Press(parameters, "RemoveSelectedFields");
    for (const char* name : {"Quantity", "Part Type", "Description", "Designator List"}) {
        available->clearSelection();
        for (QListWidgetItem* item : available->findItems(QLatin1String(name), Qt::MatchExactly)) {
            item->setSelected(true);
        }
        Press(parameters, "AddSelectedFields");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    int exitCode = 0;
    const std::optional<QDir> folder = PictureFolder(
        argc, argv,
        "Usage: minihost_screenshot FOLDER\nWrites main-window.png into FOLDER (made if "
        "missing).\n",
        exitCode);
    if (!folder) {
        return exitCode;
    }
    try {
        const testing_support::TempDir scratch;
        const auto project = minihost::app::BuildDemoProject(scratch.File("demo"));
        minihost::app::TMainWindow window(std::cerr);
        window.resize(1100, 620);
        window.show();
        window.OpenDatabase(project.database);
        auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("documentTree"));
        const auto sheets =
            tree->findItems(QStringLiteral("audio.sch"), Qt::MatchExactly | Qt::MatchRecursive);
        if (sheets.size() != 1) {
            std::fprintf(stderr, "minihost_screenshot: the sample has no sheet audio.sch\n");
            return 1;
        }
        tree->setCurrentItem(sheets.front());
        testing_support::AnswerNextModal([](QDialog& parameters) {
            ChooseColumns(parameters);
            testing_support::AnswerNextModal([](QDialog& result) { Press(result, "OKBtn"); });
            Press(parameters, "OKBtn");
        });
        window.findChild<QAction*>(QStringLiteral("actionGenerate"))->trigger();
        const QString path = folder->filePath(QStringLiteral("main-window.png"));
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "minihost_screenshot: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "minihost_screenshot: %s\n", e.what());
        return 1;
    }
}
