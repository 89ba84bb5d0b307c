/*
 * Runs the parts-list command on one schematic sheet. RunOnSheet first checks the request and the
 * sheet, builds the launch parameters and confirms that a plug-in path exists, so bad input throws
 * before any window opens. It then starts Qt and a main window and hands off to LaunchOnSheet,
 * which holds the client session, the dialog watcher and the loaded plug-in while the router
 * carries the launch request. Outcome turns the dialogs seen into text on the two streams and an
 * exit code.
 */
#include "minihost/app/RunCommand.h"

#include "host/InputError.h"
#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "minihost/app/ClientSession.h"
#include "minihost/app/CommandDialogs.h"
#include "minihost/app/DocumentsFolder.h"
#include "minihost/app/HostMessages.h"
#include "minihost/app/LaunchRequest.h"
#include "minihost/app/PluginLibrary.h"
#include "minihost/app/QtApplication.h"
#include "minihost/app/UsageError.h"

#include <QApplication>
#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace minihost::app {

namespace {

// Unexpected dialogs are reported first. A result message alone decides, giving 0 only when it
// equals kProcessingComplete. Without one, the parameters dialog tells apart a batch cancel caused
// by an unloadable settings file from a cancel by the user.
int Outcome(const TDialogsSeen& seen, const TRunRequest& request, const std::string& sheet,
            std::ostream& out, std::ostream& err) {
    for (const std::string& title : seen.otherDialogs) {
        err << "minihost: a dialog \"" << title << "\" came up"
            << (request.batch ? " and was cancelled" : "") << '\n';
    }
    if (seen.resultMessage) {
        out << *seen.resultMessage << '\n';
        if (*seen.resultMessage == kProcessingComplete) {
            return 0;
        }
        err << "minihost: " << kPartsListCommand << " on " << sheet
            << " reported a problem: the result dialog showed its progress log\n";
        return 1;
    }
    if (seen.parametersDialog && request.batch) {
        err << "minihost: the settings file " << request.settingsFile.value_or("")
            << " could not be loaded, so the parameters dialog came up; with nobody to fill it "
               "in (batch mode) it was cancelled and nothing was run\n";
    } else if (seen.parametersDialog) {
        err << "minihost: the parameters dialog was cancelled; nothing was run\n";
    } else {
        err << "minihost: " << kPartsListCommand << " on " << sheet
            << " ended without its result dialog; nothing was run\n";
    }
    return 1;
}

} // namespace

TLaunchOutcome LaunchOnSheet(const ddb::DesignDatabase& database, const ddb::DocumentInfo& sheet,
                             const std::string& parameters, const QWidget& mainWindow, bool answer,
                             std::chrono::steady_clock::duration* launchTime) {
    const std::string pluginPath = RequiredPluginPath();
    const TClientSession client(database, sheet);
    const TCommandDialogs dialogs(mainWindow, answer);
    TLaunchOutcome outcome;
    {
        // The plug-in lives only in this block, so it is unloaded before Seen() is read; client
        // and dialogs, made earlier, outlive the unloading.
        const TPluginLibrary plugin(pluginPath);
        const std::uint32_t server =
            Rt_route::DoRouter_GetModuleHandleFromModuleName(RouterProtocol::kServerModuleName);
        // A handle of 0 is taken as no module registered under that name.
        if (server == 0) {
            throw std::runtime_error("the plug-in " + pluginPath + " registered no module " +
                                     RouterProtocol::kServerModuleName);
        }
        // The timing covers the launch request only, not loading or unloading the plug-in.
        const auto launched = std::chrono::steady_clock::now();
        outcome.routerResult = SendLaunchRequest(client.Module(), server, client.Sheet().dataHandle,
                                                 kPartsListCommand, parameters);
        if (launchTime != nullptr) {
            *launchTime = std::chrono::steady_clock::now() - launched;
        }
    }
    outcome.seen = dialogs.Seen();
    return outcome;
}

int RunOnSheet(const TRunRequest& request, std::ostream& out, std::ostream& err) {
    if (request.batch && !request.settingsFile) {
        throw TUsageError("in batch mode (--batch, or no display) 'run' needs --settings "
                          "FILE.pls: there is nobody to fill in the parameters dialog");
    }
    const auto database = ddb::DesignDatabase::Open(request.database);
    const ddb::DocumentInfo sheet = FindNamedDocument(database, request.sheet);
    if (sheet.Kind != kSheetKind) {
        throw TInputError(sheet.Name + " is a document of kind " + sheet.Kind +
                          ", not a schematic sheet: the command runs on sheets");
    }
    std::optional<std::string> settingsFile;
    // A relative path is resolved against the current folder, e.g. `a.pls` run from /work becomes
    // /work/a.pls.
    if (request.settingsFile) {
        settingsFile = std::filesystem::absolute(*request.settingsFile).string();
    }
    const std::string parameters = LaunchParameters(settingsFile, request.parameters);
    // Found before any window opens: a build without a plug-in fails at once.
    RequiredPluginPath();

    // In batch mode Qt starts offscreen and the window below never shows; a null result means an
    // application already runs and serves.
    const std::unique_ptr<QApplication> application = StartApplication(request.batch);
    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("minihost - ") +
                              QString::fromStdString(database.Path()));
    if (!request.batch) {
        mainWindow.resize(800, 600);
        mainWindow.show();
    }
    // In batch mode no window is passed, so messages do not sit on the hidden main window.
    const THostMessages messages(request.batch ? nullptr : &mainWindow, err);
    // `request.batch` serves as `answer`: in batch mode the host answers the command's dialogs
    // itself.
    const TLaunchOutcome launch =
        LaunchOnSheet(database, sheet, parameters, mainWindow, request.batch, request.launchTime);
    // Any router answer other than kHandled means the command did not run, so the dialogs seen are
    // not examined.
    if (launch.routerResult != RouterProtocol::kHandled) {
        err << "minihost: " << RouterProtocol::kServerModuleName << " did not take the launch of "
            << kPartsListCommand << " (router result " << launch.routerResult << ")\n";
        return 1;
    }
    return Outcome(launch.seen, request, sheet.Name, out, err);
}

} // namespace minihost::app
