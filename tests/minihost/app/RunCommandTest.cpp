// The run command against the real router, client module and design database, with a
// stand-in for the plug-in: a module registered as the parts-list server that records the
// launch and opens the plug-in's real dialogs, so that the whole way from the command line
// to the result is driven without the plug-in itself.
#include "minihost/app/RunCommand.h"

#include "host/InputError.h"
#include "host/RouterProtocol.h"
#include "host/Rt_messages.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "minihost/app/DocumentsFolder.h"
#include "minihost/app/ImportSheet.h"
#include "minihost/app/UsageError.h"
#include "minihost/client/ClientModule.h"
#include "minihost/client/ClientState.h"
#include "result/ProcessingCompleteDlg.h"
#include "settings/PartsListParametersForm.h"
#include "support/BomText.h"
#include "support/MessageOf.h"
#include "support/ScopedEnvironment.h"
#include "support/ShownMessages.h"
#include "support/TempDir.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

using minihost::TClientState;
using minihost::app::RunOnSheet;
using minihost::app::TRunRequest;
using testing_support::MessageOf;

// What the stand-in server saw of the launch, and what it does then.
struct TStandInServer {
    // Message kind read from the launch block; it stays 0 until a launch arrives, which is how the
    // refusal test proves nothing was launched.
    std::int32_t kind = 0;
    std::string command;
    std::string parameters;
    std::string documentName; ///< the document whose data handle came with the launch
    std::string currentName;  ///< the client's current document meanwhile
    // Run inside the callback to play what the plug-in shows during a launch; left empty, the
    // callback returns at once.
    std::function<void()> act;
};
// Global because the router callback receives only the block; SetUp resets it before each test.
TStandInServer gServer;

// Decodes kind, command text and parameters at the protocol's offsets while the block is locked,
// looks up the document by the data handle it carries, unlocks before running act, and returns
// kHandled whatever act did.
int StandInCallback(Windows::HGLOBAL block) {
    const void* bytes = Windows::GlobalLock(block);
    gServer.kind = Rt_types::ReadInt32(bytes, RouterProtocol::kKindOffset);
    gServer.command = Rt_types::ReadMessageText(bytes);
    gServer.parameters = Rt_types::ReadText(bytes, RouterProtocol::kParametersOffset,
                                            RouterProtocol::kParametersCapacity);
    const auto& state = TClientState::Instance();
    const auto* document =
        state.FindByDataHandle(Rt_types::ReadUInt32(bytes, RouterProtocol::kDocumentHandleOffset));
    Windows::GlobalUnlock(block);
    // An unknown handle leaves the name empty, so a missing document is told apart from a wrong
    // one.
    gServer.documentName = document == nullptr ? "" : document->name;
    gServer.currentName = state.Current() == nullptr ? "" : state.Current()->name;
    if (gServer.act) {
        gServer.act();
    }
    return RouterProtocol::kHandled;
}

// A library that is loaded already and registers nothing: loading it stands for loading
// the plug-in, whose module the test has registered itself.
std::string LoadedLibrary() {
    Dl_info info{};
    // dladdr finds the shared object that holds RegisterClientModule; its file name is handed to
    // the run as the plug-in to load.
    dladdr(reinterpret_cast<void*>(&minihost::RegisterClientModule), &info);
    return info.dli_fname;
}

// Shows the plug-in's result dialog; with a log the host reports a problem and exits with 1, and
// without one it prints the completion message and exits with 0.
void ShowResult(const char* log) {
    TdlgProcessingComplete dialog;
    if (log != nullptr) {
        dialog.SetMessage(QString::fromUtf8(log));
    }
    dialog.exec();
}

class RunCommand : public ::testing::Test {
protected:
    // Builds a database with main.sch, power.sch beneath it and a text document, initialises the
    // router before registering StandInCallback under the server module name, and points
    // MINIHOST_PLUGIN at a library that is already loaded.
    void SetUp() override {
        auto db = minihost::app::CreateDesignDatabase(dir.File("design.ddb"));
        const std::string sheet = testing_support::HeaderLine() + "\r\n";
        // A sheet of only its header line is enough for the run; its content is never processed
        // here.
        minihost::app::ImportSheet(db, sheet, "main.sch", "main.sch", std::nullopt);
        minihost::app::ImportSheet(db, sheet, "power.sch", "power.sch", "main.sch");
        db.PutDocument("Documents", "notes.txt", "Text", std::nullopt, "hello\r\n");
        Rt_route::SetAllRouterProcAddresses();
        Rt_route::DoRouter_Initialize();
        server = Rt_route::DoRouter_RegisterModule(RouterProtocol::kServerModuleName,
                                                   StandInCallback, 0);
        plugin.emplace("MINIHOST_PLUGIN", LoadedLibrary());
        // Reset last, so no act or captured launch from an earlier test leaks into this one.
        gServer = TStandInServer{};
    }
    // Deregisters the server and restores the environment variable; the checks below show that
    // RunOnSheet itself closed every document and deregistered the client module.
    void TearDown() override {
        Rt_route::DoRouter_DeRegisterModule(server);
        plugin.reset();
        // The run leaves the client as it found it: closed and unregistered.
        EXPECT_TRUE(TClientState::Instance().Documents().empty());
        EXPECT_EQ(
            Rt_route::DoRouter_GetModuleHandleFromModuleName(RouterProtocol::kClientModuleName),
            0u);
    }

    // Clears both streams so each call's output is checked alone, and always asks for the relative
    // columns.pls in batch mode.
    int Run(const std::string& sheet, std::vector<std::string> parameters = {}) {
        out.str("");
        err.str("");
        return RunOnSheet(
            {dir.File("design.ddb"), sheet, "columns.pls", std::move(parameters), true}, out, err);
    }

    testing_support::TempDir dir;
    std::uint32_t server = 0;
    std::optional<testing_support::TScopedEnvironment> plugin;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RunCommand, LaunchesTheCommandOnTheSheetMadeCurrent) {
    gServer.act = [] { ShowResult(nullptr); };
    // The sheet name in another letter case still finds power.sch; the extra parameters follow
    // ParameterFile, joined by |, and the settings path is made absolute.
    EXPECT_EQ(Run("POWER.sch", {"Extra=1", "Other=a b"}), 0) << err.str();
    EXPECT_EQ(gServer.kind, RouterProtocol::Code(RouterProtocol::TServerMessage::Launch));
    EXPECT_EQ(gServer.command, "GenerateConsolidatedPartsList");
    EXPECT_EQ(gServer.documentName, "power.sch");
    EXPECT_EQ(gServer.currentName, "power.sch");
    EXPECT_EQ(gServer.parameters,
              "ParameterFile=" + std::filesystem::absolute("columns.pls").string() +
                  "|Extra=1|Other=a b");
    EXPECT_EQ(out.str(), "Parts List Processing Complete\n");
    EXPECT_EQ(err.str(), "");

    // The host's message handlers were in place only while it ran.
    const testing_support::TShownMessages shown;
    gServer.act = [] { Rt_util::ShowWarning("during"); };
    Run("main.sch");
    Rt_util::ShowWarning("after");
    EXPECT_EQ(shown.warnings, std::vector<std::string>{"after"});
}

// Each case plays its own dialogs and messages inside the launch: a result dialog with a log gives
// 1, a cancelled parameters form gives 1, an unknown dialog is cancelled and named but the run
// still succeeds, and messages with no result dialog give 1.
TEST_F(RunCommand, TheStatusFollowsWhatTheDialogsShowed) {
    const struct {
        const char* name;
        std::function<void()> act;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"problem", [] { ShowResult("Error - No sheet\r\n\r\nProgress:\r\n"); }, 1,
         "Error - No sheet\n\nProgress:\n\n",
         "minihost: GenerateConsolidatedPartsList on main.sch reported a problem: the result "
         "dialog showed its progress log\n"},
        {"parameters dialog",
         [] {
             // The host cancels the parameters form in batch mode, so exec returns Rejected; CRLF
             // in the message becomes LF on standard error.
             Rt_util::ShowError("Saved parameters could not be read from the parameter "
                                "file.\r\nThe parameter dialog will be presented.");
             TFormPartsListParameters form;
             EXPECT_EQ(form.exec(), QDialog::Rejected);
         },
         1, "",
         "Error - Saved parameters could not be read from the parameter file.\nThe parameter "
         "dialog will be presented.\nminihost: the settings file columns.pls could not be loaded, "
         "so the parameters dialog came up; with nobody to fill it in "
         "(batch mode) it was cancelled and nothing was run\n"},
        {"another dialog",
         [] {
             // An unknown modal dialog is cancelled by the host and named by its title in standard
             // error; the result dialog that follows still makes the run succeed.
             QDialog surprise;
             surprise.setWindowTitle("Surprise");
             surprise.setModal(true);
             EXPECT_EQ(surprise.exec(), QDialog::Rejected);
             ShowResult(nullptr);
         },
         0, "Parts List Processing Complete\n",
         "minihost: a dialog \"Surprise\" came up and was cancelled\n"},
        {"messages",
         [] {
             // In the expected output, severity 3 appears as Error and severity 1 as Warning.
             TClientState::Instance().ShowMessage(3, "GenerateConsolidatedPartsList can not "
                                                     "be launched at this time.");
             TClientState::Instance().ShowMessage(1, "note");
             Rt_util::ShowWarning("careful");
         },
         1, "",
         "Error - GenerateConsolidatedPartsList can not be launched at this time.\n"
         "Warning - note\nWarning - careful\nminihost: GenerateConsolidatedPartsList on "
         "main.sch ended without its result dialog; nothing was run\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gServer.act = c.act;
        EXPECT_EQ(Run("main.sch"), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

// Each refusal must throw before launch; gServer.kind still being 0 at the end proves the server
// never saw a launch.
TEST_F(RunCommand, RefusesBeforeLaunchingAnything) {
    // The error argument serves only for its type, which MessageOf catches; its text is ignored.
    const auto refused = [&](auto error, const std::string& sheet, const std::string& part) {
        const std::string message = MessageOf<decltype(error)>([&] { Run(sheet); });
        EXPECT_NE(message.find(part), std::string::npos) << message;
    };
    refused(TInputError(""), "notes.txt", "notes.txt is a document of kind Text, not a schematic");
    refused(TInputError(""), "absent.sch", "has no document absent.sch");

    // A missing library makes loading fail with a runtime_error naming the path.
    plugin->Set(dir.File("absent.so"));
    refused(std::runtime_error(""), "main.sch", "cannot load the plug-in " + dir.File("absent.so"));

    plugin->Set(LoadedLibrary());
    // With the library loading but no server module registered, the run is refused by name.
    Rt_route::DoRouter_DeRegisterModule(server);
    refused(std::runtime_error(""), "main.sch", "registered no module VxPartsListServer");

    EXPECT_NE(
        MessageOf<minihost::app::TUsageError>([&] {
            // No settings file in batch mode is a usage error, raised before the plug-in is
            // loaded.
            RunOnSheet({dir.File("design.ddb"), "main.sch", std::nullopt, {}, true}, out, err);
        }).find("in batch mode (--batch, or no display) 'run' needs --settings"),
        std::string::npos);
    EXPECT_EQ(gServer.kind, 0);
}

} // namespace
