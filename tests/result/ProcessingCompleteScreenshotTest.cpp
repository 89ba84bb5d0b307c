/*
 * Saves two pictures of the processing-complete dialog to a folder named by an environment
 * variable: one with no message set and one showing a failure log. When the variable is unset, the
 * test is skipped, so ordinary test runs write nothing.
 */
#include "result/ProcessingCompleteDlg.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A sample failure log with CRLF line ends, the same line ends the run's logs use, so the second
// picture shows a message of several lines.
const QString kLog = QStringLiteral("Error - Unknown exception during processing.\r\n"
                                    "\r\n"
                                    "Progress:\r\n"
                                    "About to generate temporary CSV BOM.\r\n"
                                    "Temporary CSV BOM generated.\r\n"
                                    "Opening Temp CSV file:\r\n"
                                    "    Demo.ddb\\Documents\\Temp.csv\r\n"
                                    "Scanning parts in temporary CSV file\r\n");

// Pictures of the dialog for the documentation, written only when PARTSLIST_SCREENSHOT_DIR
// names the folder to put them in.
TEST(ProcessingCompleteScreenshot, WritesThePictures) {
    const QString folder = qEnvironmentVariable("PARTSLIST_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "PARTSLIST_SCREENSHOT_DIR is not set";
    }
    const QDir dir(folder);
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is built;
        // grab() renders the shown widget into a pixmap, and save() picks PNG from the file
        // extension.
        TdlgProcessingComplete dlg;
        dlg.show();
        EXPECT_TRUE(dlg.grab().save(dir.filePath(QStringLiteral("result-dialog.png"))));
    }
    {
        TdlgProcessingComplete dlg;
        dlg.SetMessage(kLog);
        dlg.show();
        EXPECT_TRUE(dlg.grab().save(dir.filePath(QStringLiteral("result-dialog-log.png"))));
    }
}

} // namespace
