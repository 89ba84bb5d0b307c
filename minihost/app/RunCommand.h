#pragma once

#include "minihost/app/CommandDialogs.h"
#include "minihost/ddb/DesignDatabase.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

namespace minihost::app {

/// What `run` is asked to do.
struct TRunRequest {
    std::string database;
    std::string sheet; ///< as FindNamedDocument takes it
    std::optional<std::string> settingsFile;
    std::vector<std::string> parameters; ///< NAME=VALUE each
    bool batch = false;                  ///< no windows: the host answers the dialogs
    /// When set, receives how long the launch request took to be answered: the run itself,
    /// from the settings to the reports in the design database and the result dialog
    /// answered (for benchmarks: the rest of the command is starting and closing the host).
    std::chrono::steady_clock::duration* launchTime = nullptr;
};

/// What became of one launch of the parts-list command.
struct TLaunchOutcome {
    int routerResult = 0; ///< what the router answered the launch request
    TDialogsSeen seen;    ///< the command's modal dialogs as the host met them
};

/// Launches the parts-list command on `sheet` with the host's own main window: the client
/// opens the sheet's folder with the sheet current and holds the database open for the time
/// of the launch (TClientSession), the plug-in is loaded (RequiredPluginPath), the launch
/// request goes through the router with `parameters` (see LaunchParameters), and the
/// plug-in is unloaded. The modal dialogs are met as TCommandDialogs(mainWindow, answer)
/// says; messages go wherever the caller's THostMessages sends them. `launchTime`, when
/// given, receives how long the launch request took. Throws std::runtime_error when the
/// plug-in cannot be loaded or registers no module.
TLaunchOutcome LaunchOnSheet(const ddb::DesignDatabase& database, const ddb::DocumentInfo& sheet,
                             const std::string& parameters, const QWidget& mainWindow, bool answer,
                             std::chrono::steady_clock::duration* launchTime = nullptr);

/// Runs the parts-list command on a schematic sheet as the host does: opens the sheet's
/// folder in the client with the sheet current, loads the plug-in (PluginPath), checks that
/// it registered its module, sends the launch request with the settings file (as an
/// absolute path) and the parameters, and unloads the plug-in. It starts a QApplication
/// when there is none (offscreen in batch mode) and keeps a main window while it runs;
/// messages go as THostMessages says (on the window unless in batch mode), dialogs are met
/// as TCommandDialogs says (answered in batch mode).
///
/// The result dialog's message goes to `out`. Returns 0 when it said the processing is
/// complete, 1 when it showed a problem or the command ended without it (the reason goes
/// to `err`). Throws, with nothing launched: TUsageError for batch mode without a settings
/// file and for parameters that the launch request cannot carry; TInputError for a sheet
/// that is missing or is no sheet; std::runtime_error for a database, plug-in or client
/// that cannot be used.
int RunOnSheet(const TRunRequest& request, std::ostream& out, std::ostream& err);

} // namespace minihost::app
