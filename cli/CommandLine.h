#pragma once

#include "settings/VxPartsListParameters.h"

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

/// A command line the tool cannot run; the message says what is wrong.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The name that stands for standard input (as BOMFILE) or standard output (as a report).
inline constexpr std::string_view kStandardStream = "-";

/// The output columns when neither --fields nor a settings file chooses them.
inline constexpr std::array<std::string_view, 5> kDefaultToolFields = {
    "Part Type", "Description", "Quantity", "Footprint", "Designator List"};

/// What the command line asks for.
struct TToolOptions {
    bool help = false;
    bool version = false;
    /// --print-bom: write the KiCad project's bill of materials to standard output, no
    /// reports.
    bool printBom = false;
    /// The bill of materials' file name, or a KiCad project's root schematic;
    /// `kStandardStream` for standard input.
    std::string bomFile;
    /// Columns, sort field, separator and switches; GenerateText and GenerateCSV follow the
    /// documents asked for. With a settings file these are the options' own values, which
    /// override the file's only where the option was given (see the explicit flags).
    TVxPartsListParameters parameters;
    std::optional<std::string> textFile; ///< "-" is standard output
    std::optional<std::string> csvFile;  ///< "-" is standard output
    std::string title;                   ///< the top sheet name of the titles
    std::optional<std::string> settingsFile;
    bool explicitFields = false;
    bool explicitSort = false;
    bool explicitSeparator = false;
    bool explicitTextFile = false; ///< --text given (not the standard-output default)
};

/// The tool's help text.
std::string_view HelpText();

/// The tool's name and version, one line.
std::string VersionText();

/// Reads the arguments (without the program name). Throws TUsageError for an unknown option,
/// a missing value, an unknown field name (in --fields or --sort), a separator outside
/// 1..255, not exactly one bill-of-materials file, or --print-bom with --text, --csv or
/// --settings. "--" ends the options. Without --text and --csv (and without --print-bom) the
/// text report goes to standard output; without --fields and --settings the columns are
/// `kDefaultToolFields`.
TToolOptions ParseCommandLine(std::span<const std::string_view> args);

} // namespace cli
