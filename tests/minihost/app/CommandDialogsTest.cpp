/*
 * Checks TCommandDialogs, which watches the modal dialogs opened while it exists and records what
 * it saw in Seen(). Constructed with true, it answers them itself: the result dialog is accepted,
 * the parameters dialog and any other are rejected, and other dialogs are recorded by title.
 * Constructed with false, it only records the result message and centres an unparented result
 * dialog on the main window, leaving the answer to another handler, here AnswerNextModal.
 */
#include "minihost/app/CommandDialogs.h"

#include "result/ProcessingCompleteDlg.h"
#include "settings/PartsListParametersForm.h"
#include "support/ModalDriver.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using minihost::app::TCommandDialogs;

class CommandDialogs : public ::testing::Test {
protected:
    CommandDialogs() {
        // The window is shown at a fixed place so its frame has a real centre for the result
        // dialog to be compared with.
        mainWindow.setGeometry(120, 80, 500, 400);
        mainWindow.show();
    }

    QMainWindow mainWindow;
};

TEST_F(CommandDialogs, AnswersEveryModalDialogAsAUserWould) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        int result;
    } cases[] = {
        {"result", [] { return std::make_unique<TdlgProcessingComplete>(); }, QDialog::Accepted},
        {"parameters", [] { return std::make_unique<TFormPartsListParameters>(); },
         QDialog::Rejected},
        {"other",
         [] {
             auto dialog = std::make_unique<QDialog>();
             dialog->setWindowTitle("Question");
             return dialog;
         },
         QDialog::Rejected},
    };
    // It is created before any dialog runs, so each exec below is seen by it.
    const TCommandDialogs dialogs(mainWindow, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make()->exec(), c.result);
    }
    EXPECT_EQ(dialogs.Seen().resultMessage, "Parts List Processing Complete");
    EXPECT_TRUE(dialogs.Seen().parametersDialog);
    EXPECT_EQ(dialogs.Seen().otherDialogs, std::vector<std::string>{"Question"});
}

TEST_F(CommandDialogs, ReadsTheResultAndCentresItOnTheMainWindowWithoutAnswering) {
    const TCommandDialogs dialogs(mainWindow, false);
    TdlgProcessingComplete result;
    result.SetMessage("Error - Exception when writing files.\r\n\r\nProgress:\r\n");
    int answered = 0;
    testing_support::AnswerNextModal([](QDialog& dialog) { dialog.reject(); }, &answered);
    EXPECT_EQ(result.exec(), QDialog::Rejected);
    EXPECT_EQ(answered, 1); // the watcher left it to the user
    // The message is recorded with each CR LF pair turned into a single line feed.
    EXPECT_EQ(dialogs.Seen().resultMessage, "Error - Exception when writing files.\n\nProgress:\n");
    EXPECT_EQ(result.frameGeometry().center(), mainWindow.frameGeometry().center());

    // A dialog with a parent is placed by its parent, not by the host.
    QWidget other;
    other.setGeometry(600, 500, 100, 100);
    // This dialog's parent sits far from the main window, so a centre equal to the main window's
    // would mean the host had moved it.
    TdlgProcessingComplete owned(&other);
    testing_support::AnswerNextModal([](QDialog& dialog) { dialog.accept(); });
    owned.exec();
    EXPECT_NE(owned.frameGeometry().center(), mainWindow.frameGeometry().center());
}

} // namespace
