/*
 * Drives the whole consolidated parts list command the way a user would. Each test queues answers
 * for the modal dialogs before it launches the command. It then checks which dialogs opened and in
 * what order, the text of the result dialog, the errors and warnings passed to the user message
 * handler, and the documents the run created. The fixture starts a host with four sheets, two of
 * which hold components, and collects user messages into Seen. TearDown restores both the message
 * handler and the run function.
 */
#include "run/GenerateConsolidatedPartsList.h"

#include "RunFixture.h"
#include "minihost/client/UserMessages.h"
#include "result/ProcessingCompleteDlg.h"
#include "run/RunState.h"
#include "settings/PartsListParametersForm.h"
#include "settings/SettingsFile.h"
#include "support/ColumnsSettings.h"
#include "support/ModalDriver.h"

#include <stdexcept>

namespace {

using testing_support::AnswerNextModal;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::RunFixture;
using testing_support::SheetText;

// What the user saw of one command: the dialogs in the order they opened, the result
// dialog's message, and the errors and warnings shown.
struct Seen {
    // Class names come from the meta-object, so a test can tell which dialog opened without
    // holding on to it.
    std::vector<std::string> dialogs;
    std::string resultMessage;
    std::vector<std::string> userMessages;
};

class GenerateCommand : public RunFixture {
protected:
    void SetUp() override {
        StartHost(
            {SheetText({HeaderLine(), ComponentLine("R1", "10k"), ComponentLine("R2", "10k")}),
             SheetText({HeaderLine(), ComponentLine("C1", "1uF")}), SheetText({HeaderLine()}),
             SheetText({HeaderLine()})});
        // Errors and warnings get a prefix so that one list records both kinds in the order shown;
        // the previous handler is kept so TearDown can put it back.
        previousHandler = minihost::SetUserMessageHandler([this](bool error, std::string_view m) {
            seen.userMessages.push_back((error ? "Error: " : "Warning: ") + std::string(m));
        });
    }
    void TearDown() override {
        minihost::SetUserMessageHandler(previousHandler);
        PartsListsRun = GetPartsLists;
        RunFixture::TearDown();
    }

    // A settings file with two output columns.
    std::string SettingsFile() {
        std::string path = dir.File("columns.pls");
        testing_support::SaveColumnsSettings(path, {"Quantity", "Designator List"});
        return path;
    }

    // Answers the result dialog: reads its message and presses OK.
    void AnswerResult() {
        // The answer is queued before Launch so it is ready when the command opens its dialog; the
        // dialog's class name is recorded whatever kind of dialog it is.
        AnswerNextModal([this](QDialog& dialog) {
            seen.dialogs.push_back(dialog.metaObject()->className());
            // qobject_cast gives null for any other dialog, and then only the class name is kept.
            if (auto* result = qobject_cast<TdlgProcessingComplete*>(&dialog)) {
                seen.resultMessage = result->Message().toStdString();
            }
            dialog.accept();
        });
    }

    // Answers the parameters dialog with Cancel, or with OK after choosing a column.
    void AnswerParameters(bool ok) {
        AnswerNextModal([this, ok](QDialog& dialog) {
            seen.dialogs.push_back(dialog.metaObject()->className());
            auto* form = qobject_cast<TFormPartsListParameters*>(&dialog);
            if (!ok || form == nullptr) {
                dialog.reject();
                return;
            }
            // Selects the first available field and adds it to the chosen columns, so the run has
            // one output column.
            form->Model().SetAvailableSelected(0, true); // "Part Type"
            form->Model().Add();
            form->Refresh();
            // The result dialog opens only after this one is accepted, so its answer is queued
            // from inside this answer.
            AnswerResult();
            dialog.accept();
        });
    }

    void Launch(const std::string& parameters) {
        // No window handle is passed; an empty parameter string means no settings file, which
        // brings up the parameters dialog.
        GenerateConsolidatedPartsList(nullptr, parameters.c_str());
    }

    Seen seen;
    minihost::TUserMessageHandler previousHandler;
};

TEST_F(GenerateCommand, ASettingsFileRunsWithoutTheDialog) {
    AnswerResult();
    Launch("ParameterFile=" + SettingsFile());
    EXPECT_EQ(seen.dialogs, std::vector<std::string>{"TdlgProcessingComplete"});
    EXPECT_EQ(seen.resultMessage, "Parts List Processing Complete");
    EXPECT_TRUE(seen.userMessages.empty());
    // Both reports are named after the top sheet main.sch. R1 and R2 are both 10k, so the CSV row
    // reads quantity 2 with the designators compressed to R1-R2.
    EXPECT_EQ(NewDocuments(), (std::vector<std::string>{"main.CSV", "main.TXT"}));
    EXPECT_NE(FolderContents()["main.CSV"].find("\"2\",\"R1-R2\""), std::string::npos);
}

TEST_F(GenerateCommand, AMissingSettingsFileFallsBackToTheDialog) {
    AnswerParameters(false);
    // A settings file that cannot be read gives one error message and then the dialog; cancelling
    // the dialog leaves the progress log empty and writes nothing.
    Launch("ParameterFile=" + dir.File("absent.pls"));
    EXPECT_EQ(seen.userMessages, std::vector<std::string>{
                                     "Error: Saved parameters could not be read from the "
                                     "parameter file.\r\nThe parameter dialog will be presented."});
    EXPECT_EQ(seen.dialogs, std::vector<std::string>{"TFormPartsListParameters"});
    EXPECT_EQ(ProgressLog().Text(), "");
    EXPECT_TRUE(NewDocuments().empty());
}

TEST_F(GenerateCommand, CancelEndsTheCommandAndOkRunsIt) {
    AnswerParameters(false);
    Launch("");
    EXPECT_EQ(seen.dialogs, std::vector<std::string>{"TFormPartsListParameters"});
    EXPECT_TRUE(NewDocuments().empty());

    // Resetting seen lets the second launch be checked on its own.
    seen = Seen{};
    AnswerParameters(true);
    Launch("");
    EXPECT_EQ(seen.dialogs,
              (std::vector<std::string>{"TFormPartsListParameters", "TdlgProcessingComplete"}));
    EXPECT_EQ(seen.resultMessage, "Parts List Processing Complete");
    EXPECT_NE(FolderContents()["main.CSV"].find("\"10k\""), std::string::npos);
}

TEST_F(GenerateCommand, AFailureEscapingTheRunHeadsTheShownLog) {
    // Logs a warning at the head and then throws, so the test can see that the command's own error
    // line is placed above the warning, followed by an empty progress section.
    PartsListsRun = [] {
        ProgressLog().LogAtHead("Warning - No output columns were selected\r\n");
        throw std::runtime_error("out of memory");
    };
    AnswerResult();
    Launch("ParameterFile=" + SettingsFile());
    EXPECT_EQ(seen.resultMessage, "Error - Unknown Exception during GetPartsLists\r\n"
                                  "Warning - No output columns were selected\r\n"
                                  "\r\nProgress:\r\n");
}

TEST_F(GenerateCommand, ASecondCommandStartsAfresh) {
    // The first run fails on a non-schematic document; the second run must show none of its
    // message, no error flag, and a log that begins with a fresh progress header.
    State().Focus(Document("notes.txt").id); // the first run is refused
    AnswerResult();
    Launch("ParameterFile=" + SettingsFile());
    EXPECT_EQ(seen.resultMessage,
              "Error - DiZodeZeruViroze can only be run from within a schematic document."
              "Freeing local memory.\r\n");

    State().Focus(Document("main.sch").id);
    seen = Seen{};
    AnswerResult();
    Launch("ParameterFile=" + SettingsFile());
    EXPECT_EQ(seen.resultMessage, "Parts List Processing Complete");
    EXPECT_FALSE(ProgressLog().ErrorFlag());
    EXPECT_TRUE(ProgressLog().Text().starts_with("\r\nProgress:\r\n"));
}

} // namespace
