// Writes the pictures of the dialogs that the documentation shows: the parameters dialog with a
// few fields included (so that both lists show entries), and the processing complete dialog
// after a good run and after a run with problems. Runs without a display (offscreen).
#include "result/ProcessingCompleteDlg.h"
#include "settings/PartsListParametersForm.h"
#include "tools/PictureFolder.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace {

// The message given to the second result dialog, so that its picture shows a run that reported
// problems.
const QString kProblemLog = QStringLiteral("Error - Unknown exception during processing.\r\n"
                                           "\r\n"
                                           "Progress:\r\n"
                                           "About to generate temporary CSV BOM.\r\n"
                                           "Temporary CSV BOM generated.\r\n"
                                           "Opening Temp CSV file:\r\n"
                                           "    Demo.ddb\\Documents\\Temp.csv\r\n"
                                           "Scanning parts in temporary CSV file\r\n");

// Shows the widget, grabs it into a picture and saves that under name in folder. It prints the
// written path on stdout, or prints the path that failed on stderr and returns false.
bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    widget.show();
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Picks the offscreen platform unless one is already set; this has to come before the
    // QApplication, which reads the variable when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    int exitCode = 0;
    const std::optional<QDir> folder = PictureFolder(
        argc, argv,
        "Usage: partslist_screenshots FOLDER\n"
        "Writes parameters-dialog.png, result-dialog.png and result-dialog-log.png into FOLDER "
        "(made if missing).\n",
        exitCode);
    // Usage, help and folder failures end here with the exit code that PictureFolder chose.
    if (!folder) {
        return exitCode;
    }

    TFormPartsListParameters parameters;
    TPartsListParametersModel& model = parameters.Model();
    // Selects available fields 0, 1, 2 and 4 and adds them in one step, then selects the second
    // included entry, so that both lists show entries and a selection.
    for (const std::size_t field : {0, 1, 2, 4}) {
        model.SetAvailableSelected(field, true);
    }
    model.Add();
    model.SetIncludedSelected(1, true);
    model.SetIncludedFocus(1);
    parameters.Refresh();

    TdlgProcessingComplete done;
    TdlgProcessingComplete withLog;
    withLog.SetMessage(kProblemLog);

    // The && chain stops at the first picture that fails, leaving the later ones unwritten, and
    // the exit code is then 1.
    const bool saved = Save(parameters, *folder, QStringLiteral("parameters-dialog.png")) &&
                       Save(done, *folder, QStringLiteral("result-dialog.png")) &&
                       Save(withLog, *folder, QStringLiteral("result-dialog-log.png"));
    return saved ? 0 : 1;
}
