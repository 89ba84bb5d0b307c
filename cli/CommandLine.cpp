/*
 * Turns the tool's arguments into a TToolOptions in two stages. First, one pass over the arguments
 * sets switches, file names and parameters, and checks each field name, sort name and separator as
 * it is read. Then defaults are filled in, depending on which options were given and on whether a
 * settings file will supply the rest. A long option takes its value after "=" or from the next
 * argument. Any argument after "--", a lone "-" and any word not starting with "-" names the bill
 * of materials; a second one is refused, and so is none unless help or version was asked for.
 * Every refusal is a TUsageError.
 */
#include "cli/CommandLine.h"

#include "engine/FieldCatalogue.h"
#include "host/Rt_util.h"

#include <charconv>

namespace cli {

namespace {

// Returned unchanged by HelpText. The defaults it states (the columns, sort field "Part Field 1",
// separator 32) are plain text here, so a change to kDefaultToolFields or kDefaultSortField needs
// the same change in this text.
constexpr std::string_view kHelp = R"(Usage: partslist BOMFILE [options]
       partslist ROOT.kicad_sch [options]
       partslist --print-bom ROOT.kicad_sch

Reads a bill of materials (comma text: a header line, then one line per component with
at least 28 fields: designator, part type, part fields 1-16, description, footprint,
library fields 1-8), groups the components whose 27 text fields agree, counts them,
lists their designators and writes a fixed-column text report and/or a comma-separated
file. BOMFILE "-" reads standard input. Lines may end in LF, CR LF or a lone CR; a UTF-8
byte-order mark at the start is skipped. Every written line ends in CR LF; bytes pass
through unchanged.

A KiCad project (KiCad 6 or later) is read directly: give its root schematic, a file that
starts with "(kicad_sch" whatever its name. Every sheet it uses is read too, and each
placed symbol of each sheet instance becomes a component (all units of a reference make
one; power symbols, "#" references and symbols left out of the bill of materials are not
parts): reference, value (Part Type), datasheet (Part Field 1), the symbols' own fields
(Part Fields 2-16, in the order their names are first met; names past the 15th are left
out with a warning), description, footprint, the library symbol (Library Field 1) and
"DNP" for a part not to be fitted (Library Field 2). The reports' headings show the
project's field names. The title is the root file's name. The legacy .sch format of
KiCad 5 is not read.

Options:
  --fields "Name1,Name2,..."  the output columns, in order, by field name (see below);
                              default "Part Type,Description,Quantity,Footprint,
                              Designator List" (with --settings: the file's columns);
                              --fields "" selects none, which writes only the preamble
                              and the line "Warning - No output columns were selected"
  --sort NAME                 the field to sort the groups on (default "Part Field 1");
                              "Designator" sorts on the first designator read for each
                              group
  --separator N               character code (1..255) between the columns of the text
                              report (default 32, a blank)
  --no-compress               write every designator instead of ranges such as R1-R5
  --no-headers                leave out the row of column headings
  --text OUTFILE              write the text report to OUTFILE ("-": standard output)
  --csv OUTFILE               write the comma-separated file to OUTFILE ("-": standard
                              output)
  --title NAME                the name in the report titles (default: BOMFILE's name
                              without its folders; "standard input" for "-")
  --settings FILE.pls         take the output columns, sort field, separator, switches and
                              text file name from a settings file saved by the parameters
                              dialog; the options above override it where given. The text
                              report then goes to --text, else to the file's text file name,
                              else to standard output (unless the file switches it off); the
                              comma-separated file to --csv, else to the text file name
                              with the extension CSV (when the file switches it on and names
                              a text file). A file that cannot be loaded is a problem (1);
                              its warnings go to standard error.
  --print-bom                 write the KiCad project's bill of materials to standard
                              output, in the layout above (every field quoted, CR LF
                              after every line), and no report; it takes no --text,
                              --csv or --settings
  -h, --help                  show this help
  --version                   show the program's version
  --                          end of the options: what follows is the bill of materials

Without --text and --csv the text report goes to standard output.

Your files are safe: an output that is the same file as the bill of materials (for a
KiCad project: any of its schematic files), the settings file or the other output (also through links, ".." or another path) is a usage
error and nothing is written. Each report is written to a temporary file beside it and
moved over the old one only when every output of the run is complete; a run that fails
replaces no file and leaves no temporary file behind.

Field names (exact, case-sensitive): Part Type, Description, Quantity, Footprint,
Designator List (also Designator), Part Field 1 .. Part Field 16,
Library Field 1 .. Library Field 8.

Exit status: 0 on success; 1 when the processing reports a problem (the reason goes to
standard error): a bill of materials that cannot be read (or has no header line) writes
no output file, no output columns writes the preamble and the warning line, a row that
cannot be written leaves the other rows; 2 on a usage error.
)";

// The names that `GetFieldColumn` resolves: the column list's and the sort list's.
bool IsFieldName(std::string_view name) {
    // The designator sort name is accepted on its own, whether or not the catalogue lists it as a
    // column name, so "Designator" passes --fields as well as --sort.
    if (name == engine::kDesignatorSortName) {
        return true;
    }
    for (const auto& field : engine::kFieldCatalogue) {
        if (field.columnName == name) {
            return true;
        }
    }
    return false;
}

// Splits on every comma and trims each piece, so "Part Type, Quantity" gives two names in that
// order. A blank text gives an empty list (no columns), while an empty piece, as in "Part
// Type,,Quantity" or a trailing comma, is a usage error. Duplicate names are kept.
std::vector<std::string> ParseFieldList(std::string_view text) {
    std::vector<std::string> fields;
    if (Rt_util::Trim(text).empty()) {
        return fields;
    }
    std::size_t start = 0;
    while (true) {
        // Each pass takes the text from start up to the next comma, or to the end when no comma is
        // left, since npos as the length means the rest.
        const std::size_t comma = text.find(',', start);
        const std::string name = Rt_util::Trim(
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (name.empty()) {
            throw TUsageError("--fields holds an empty field name: \"" + std::string(text) + "\"");
        }
        if (!IsFieldName(name)) {
            throw TUsageError("--fields: \"" + name +
                              "\" is not a field name (see partslist --help)");
        }
        fields.push_back(name);
        if (comma == std::string_view::npos) {
            return fields;
        }
        // Resume after the comma; a comma at the very end leaves start at text.size(), whose empty
        // piece is refused on the next pass.
        start = comma + 1;
    }
}

// A mistyped sort name must not quietly sort on another field: the run's fallback to
// "Part Field 1" is for settings files, which cannot ask back.
std::string ParseSortField(std::string_view text) {
    // Unlike in --fields, the name is not trimmed, so " Part Field 1" with a leading blank is
    // refused.
    if (IsFieldName(text)) {
        return std::string(text);
    }
    std::string names;
    for (const auto& field : engine::kFieldCatalogue) {
        names += names.empty() ? "" : ", ";
        names += field.sortName;
    }
    throw TUsageError("--sort: \"" + std::string(text) +
                      "\" is not a field name; the fields to sort on are: " + names);
}

// std::from_chars must consume the whole text, and it skips no blanks and takes no "+", so "32x",
// " 32" and "+32" are refused; "9" gives a tab and "44" a comma.
std::uint8_t ParseSeparator(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 1 ||
        value > 255) {
        throw TUsageError("--separator takes a character code from 1 to 255, not \"" +
                          std::string(text) + "\"");
    }
    return static_cast<std::uint8_t>(value);
}

// Keeps what follows the last "/", so "boards/main.bom" gives "main.bom". A name ending in "/"
// gives an empty string, and "/" is the only separator recognised.
std::string BaseName(std::string_view path) {
    if (path == kStandardStream) {
        return "standard input";
    }
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::string_view HelpText() {
    return kHelp;
}

TToolOptions ParseCommandLine(std::span<const std::string_view> args) {
    TToolOptions options;
    // Parameters start from the defaults, so a switch that no option touches keeps its default
    // value; the list of available fields is emptied.
    options.parameters = DefaultPartsListParameters();
    options.parameters.AvailableFields.clear();
    // Held apart until the end, because the default title depends on the bill-of-materials name,
    // which may come after --title.
    std::optional<std::string> title;
    bool haveBom = false;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        // Only a long option before "--" is split at its first "=": "--sort=Part Type" gives the
        // name and "Part Type", and "--fields=" gives an empty value, which selects no columns.
        // "-h=x" is not split and ends as an unknown option.
        if (!optionsEnded && arg.starts_with("--")) {
            if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // Uses the inline value if there is one, else consumes the next argument by advancing i,
        // whatever that argument looks like, so "--text --csv" names a text file called "--csv".
        const auto value = [&]() -> std::string_view {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= args.size()) {
                throw TUsageError(std::string(arg) + " needs a value");
            }
            return args[++i];
        };
        // For options that take no value, so "--help=yes" is refused rather than having its value
        // ignored.
        const auto flag = [&] {
            if (inlineValue) {
                throw TUsageError(std::string(arg) + " takes no value");
            }
        };

        // A second bill of materials is refused even after "--", so "a.bom -- b.bom" is a usage
        // error.
        if (optionsEnded || arg == kStandardStream || !arg.starts_with("-")) {
            if (haveBom) {
                throw TUsageError("one bill-of-materials file only, not also \"" +
                                  std::string(arg) + "\"");
            }
            options.bomFile = std::string(arg);
            haveBom = true;
        } else if (arg == "--") {
            flag();
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            flag();
            options.help = true;
        } else if (arg == "--version") {
            flag();
            options.version = true;
        } else if (arg == "--print-bom") {
            flag();
            options.printBom = true;
        } else if (arg == "--fields") {
            options.parameters.IncludedFields = ParseFieldList(value());
            // An empty --fields "" still counts as given: its empty list then overrides the
            // settings file's columns.
            options.explicitFields = true;
        } else if (arg == "--sort") {
            options.parameters.SortField = ParseSortField(value());
            options.explicitSort = true;
        } else if (arg == "--separator") {
            options.parameters.Separator = ParseSeparator(value());
            options.explicitSeparator = true;
        } else if (arg == "--no-compress") {
            flag();
            options.parameters.CompressedDesignators = false;
        } else if (arg == "--no-headers") {
            flag();
            options.parameters.PrintHeaders = false;
        } else if (arg == "--text") {
            options.textFile = std::string(value());
            options.explicitTextFile = true;
        } else if (arg == "--csv") {
            // --csv needs no explicit flag, because ApplySettingsFile only fills csvFile when it
            // is still unset.
            options.csvFile = std::string(value());
        } else if (arg == "--settings") {
            options.settingsFile = std::string(value());
        } else if (arg == "--title") {
            title = std::string(value());
        } else {
            // Any other word starting with "-", including "-x" and "--unknown=1" (already cut to
            // "--unknown"), ends the parse.
            throw TUsageError("unknown option " + std::string(arg));
        }
    }
    // Reached only after every argument was parsed, so "--help --bogus" is still a usage error,
    // while "--help" alone needs no bill of materials.
    if (options.help || options.version) {
        return options;
    }
    if (!haveBom) {
        throw TUsageError("no bill-of-materials file given");
    }
    // --print-bom returns before the defaults below; the column, sort and separator options are
    // accepted but have no effect on its output.
    if (options.printBom) {
        if (options.textFile || options.csvFile || options.settingsFile) {
            throw TUsageError("--print-bom writes the bill of materials to standard output; "
                              "it takes no --text, --csv or --settings");
        }
        return options;
    }
    // An empty sort field falls back to kDefaultSortField here; with a settings file and no
    // --sort, ApplySettingsFile later replaces whatever it holds.
    if (options.parameters.SortField.empty()) {
        options.parameters.SortField = kDefaultSortField;
    }
    // With a settings file and no --fields, the list stays empty here, to be filled from the file.
    if (!options.explicitFields && !options.settingsFile) {
        options.parameters.IncludedFields.assign(kDefaultToolFields.begin(),
                                                 kDefaultToolFields.end());
    }
    // With a settings file, neither report is set here, so the file may choose them.
    if (!options.textFile && !options.csvFile && !options.settingsFile) {
        options.textFile = std::string(kStandardStream);
    }
    options.parameters.GenerateText = options.textFile.has_value();
    options.parameters.GenerateCSV = options.csvFile.has_value();
    // Without --title, "boards/main.bom" gives "main.bom" and "-" gives "standard input"; either
    // way, the name goes through Rt_util::ShortString.
    options.title = Rt_util::ShortString(title ? *title : BaseName(options.bomFile));
    return options;
}

std::string VersionText() {
    return std::string("partslist ") + PARTSLIST_VERSION + "\n";
}

} // namespace cli
