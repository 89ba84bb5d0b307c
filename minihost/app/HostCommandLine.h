#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace minihost::app {

/// What the host application is asked to do.
enum class TVerb { Help, Create, Import, ImportKicad, Export, List, Run, Demo, Open };

/// A command line, read. Which fields a verb uses is said in the help text; the others stay
/// empty.
struct THostCommand {
    TVerb verb = TVerb::Help;
    std::string database;                  ///< DB of create, import, export, list, run and open
    std::string file;                      ///< import: the sheet file; import-kicad: the root
    std::string document;                  ///< export: NAME; run: SHEET
    std::optional<std::string> as;         ///< import and import-kicad --as
    std::optional<std::string> under;      ///< import --under
    std::optional<std::string> to;         ///< export --to
    std::optional<std::string> settings;   ///< run --settings
    std::vector<std::string> parameters;   ///< run --param, each NAME=VALUE, in order
    bool batch = false;                    ///< run --batch
    std::optional<std::string> demoFolder; ///< demo DIR
};

/// The application's help text.
std::string_view HostHelpText();

/// Reads the arguments (without the program name). "--help" or "-h" anywhere before "--"
/// asks for help, whatever else is given. Options may stand before, between or after the
/// operands, as "--name VALUE" or "--name=VALUE"; "--" ends them. Throws TUsageError for a
/// missing or unknown command, an option the command does not take, an option given twice
/// (but --param), a missing value, the wrong number of operands, and a --param that is not
/// NAME=VALUE or holds "|" (which separates the launch's parameters).
THostCommand ParseHostCommandLine(std::span<const std::string_view> args);

} // namespace minihost::app
