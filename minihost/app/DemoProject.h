#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace minihost::app {

/// The sample design that `demo` builds.
struct TDemoProject {
    std::string database;     ///< the design database file, "demo.ddb"
    std::string settingsFile; ///< the settings file, "demo.pls"
    std::string topSheet;     ///< the project's top sheet, "main.sch"
    std::string textReport;   ///< the text report the run writes beside it, "main.TXT"
};

/// Builds the sample design in `folder` (made when missing): a design database whose
/// "Documents" hold a hierarchical project of 37 components (resistors, capacitors, ICs,
/// connectors, ...) on four sheets imported as `import` does,
///     main.sch          the top sheet
///       power.sch       its sub-sheet
///       audio.sch       its sub-sheet
///         filter.sch    a sub-sheet of audio.sch
/// and a settings file with the columns Quantity, Part Type, Description and Designator
/// List, sorted on Part Type. A folder that holds either file already is refused
/// (std::runtime_error) and left as it was.
TDemoProject BuildDemoProject(const std::string& folder);

/// The `demo` command: builds the sample design in `folder`, or in a new temporary folder,
/// says where on `out` and lists its documents, runs the command on the top sheet in batch
/// mode (RunOnSheet) and prints the text report from the design database. Returns the
/// run's status. Without a plug-in to load it builds nothing (std::runtime_error).
int RunDemo(const std::optional<std::string>& folder, std::ostream& out, std::ostream& err);

} // namespace minihost::app
