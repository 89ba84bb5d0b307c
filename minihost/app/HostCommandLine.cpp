#include "minihost/app/HostCommandLine.h"

#include "minihost/app/UsageError.h"

#include <algorithm>
#include <array>

namespace minihost::app {

namespace {

// HostHelpText returns this text as it stands. It describes kVerbs and kOptions but is not derived
// from them, so each must be edited to match the other.
constexpr std::string_view kHelp = R"(Usage: minihost COMMAND ARGUMENTS...

The stand-in design host: keeps schematic sheets in a design database file and runs the
parts-list plug-in on them.

Commands:
  create DB                 create the design database file DB with the folder
                            "Documents"; an existing file is refused, never overwritten
  import DB FILE [--as NAME] [--under SHEET]
                            store the sheet FILE as a schematic document NAME (default:
                            FILE's name without its folders) in "Documents", or as a
                            sub-sheet of the document SHEET, in SHEET's folder. A sheet is
                            a component table in the bill of materials' comma text: a
                            header line, then one line per component, every line with at
                            least 28 fields (designator, part type, part fields 1-16,
                            description, footprint, library fields 1-8); quote an empty
                            field as "". Lines may end in LF, CR LF or a lone CR; they are
                            stored ending in CR LF, the bytes otherwise unchanged. A file
                            that is not such a table, or a name already taken, is refused
                            and nothing is stored
  import-kicad DB ROOT.kicad_sch [--as NAME]
                            store a KiCad project (KiCad 6 or later) in "Documents": the
                            root schematic as the sheet NAME (default: ROOT's file name),
                            every sheet instance below it as a sub-sheet named after the
                            sheet ("Power.sch"; "Power (2).sch" where the name is taken),
                            each holding its own components; a run on any of them reports
                            the whole project as partslist ROOT.kicad_sch does. A project
                            that cannot be read, or a NAME already taken, is refused and
                            nothing is stored
  export DB NAME [--to FILE]
                            write the document NAME byte for byte to FILE, or to standard
                            output without --to (or with "--to -"). FILE is replaced only
                            once it is written completely; the database itself is refused
  list DB                   show the folders and documents as a tree, each with its kind;
                            sub-sheets stand indented below their sheet
  run DB SHEET [--settings FILE.pls] [--param NAME=VALUE]... [--batch]
                            run "Generate Consolidated Parts List" on the schematic sheet
                            SHEET: load the plug-in, make SHEET the current document and
                            launch the command, with the settings file and the parameters
                            given. The reports go into the database beside the project's
                            top sheet; the result dialog's message is printed
  open [DB]                 show the main window (needs a display): the database DB, or
                            none until File > Open, as a tree beside the selected
                            document's text; File imports sheets and exports documents,
                            Tools > Generate Consolidated Parts List runs the command on
                            the selected sheet with the real dialogs and shows the new
                            text report
  demo [DIR]                build a sample design database (a hierarchical project of a
                            few dozen components) and a settings file in DIR (default: a
                            new temporary folder), run the command on its top sheet in
                            batch mode and print the text report

NAME and SHEET name a document in "Documents" (names compare without regard to case), or
FOLDER\NAME a document in another folder.

Options:
  --batch                   run without windows even with a display: the result dialog is
                            answered with OK once its message is printed, the parameters
                            dialog with Cancel, and errors and warnings go to standard
                            error. Without a display (no DISPLAY or WAYLAND_DISPLAY, or
                            QT_QPA_PLATFORM=offscreen) run always works so, and then needs
                            --settings
  -h, --help                show this help
  --                        end of the options

The plug-in loaded is the file that the environment variable MINIHOST_PLUGIN names, else
the installation's own: libpartslist_plugin.so in the folder partslist of the library
folder beside the program's (/usr/lib/x86_64-linux-gnu/partslist/ for /usr/bin/minihost,
PREFIX/lib/partslist/ for PREFIX/bin/minihost), else the one this build made.

Exit status: 0 on success; 1 when the run reported a problem (the result dialog showed
the progress log) or ended without a run (the parameters dialog was cancelled); 2 on a
usage error or when a file, database or document cannot be used (the reason goes to
standard error).
)";

// One row per command: its name, the verb it selects, and the allowed number of operands.
// TakeOperands checks that number after every argument has been read.
struct TVerbSyntax {
    std::string_view name;
    TVerb verb;
    std::size_t minOperands;
    std::size_t maxOperands;
    std::string_view operands; ///< as the usage error names them
};

// Names are matched exactly. FindVerb's error message spells out the command list separately, so a
// new row needs adding there as well.
constexpr std::array<TVerbSyntax, 8> kVerbs = {{
    {"create", TVerb::Create, 1, 1, "DB"},
    {"import", TVerb::Import, 2, 2, "DB FILE"},
    {"import-kicad", TVerb::ImportKicad, 2, 2, "DB ROOT.kicad_sch"},
    {"export", TVerb::Export, 2, 2, "DB NAME"},
    {"list", TVerb::List, 1, 1, "DB"},
    {"run", TVerb::Run, 2, 2, "DB SHEET"},
    {"demo", TVerb::Demo, 0, 1, "[DIR]"},
    {"open", TVerb::Open, 0, 1, "[DB]"},
}};

// An option is accepted only for the verb it is paired with. One name can therefore appear in
// several rows, as "--as" does for both imports.
struct TOptionSyntax {
    std::string_view name;
    TVerb verb;
    bool takesValue;
};

constexpr std::array<TOptionSyntax, 7> kOptions = {{
    {"--as", TVerb::Import, true},
    {"--as", TVerb::ImportKicad, true},
    {"--under", TVerb::Import, true},
    {"--to", TVerb::Export, true},
    {"--settings", TVerb::Run, true},
    {"--param", TVerb::Run, true},
    {"--batch", TVerb::Run, false},
}};

// A lone "-" is not an option, so it is taken as an operand.
bool IsOption(std::string_view arg) {
    return arg.size() > 1 && arg.front() == '-';
}

const TVerbSyntax& FindVerb(std::string_view name) {
    const auto found = std::find_if(kVerbs.begin(), kVerbs.end(),
                                    [&](const TVerbSyntax& v) { return v.name == name; });
    if (found == kVerbs.end()) {
        throw TUsageError(
            "unknown command '" + std::string(name) +
            "' (commands: create, import, import-kicad, export, list, run, demo, open)");
    }
    return *found;
}

// Repeating a single-valued option is refused rather than letting the last one win.
void SetOnce(std::optional<std::string>& field, std::string_view option, std::string value) {
    if (field) {
        throw TUsageError(std::string(option) + " is given twice");
    }
    field = std::move(value);
}

// NAME must not be empty, but VALUE may be: "x=" passes, while "=x" and "x" are refused. A '|'
// anywhere is refused.
void CheckLaunchParameter(std::string_view parameter) {
    const auto equals = parameter.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        throw TUsageError("--param takes NAME=VALUE, not '" + std::string(parameter) + "'");
    }
    if (parameter.find('|') != std::string_view::npos) {
        throw TUsageError("--param '" + std::string(parameter) +
                          "' holds '|', which separates the launch's parameters");
    }
}

// The option has already been matched against kOptions for this verb, so the last branch is
// reached only by --batch. Giving --batch more than once is harmless.
void TakeOption(THostCommand& command, std::string_view option, std::string value) {
    if (option == "--as") {
        SetOnce(command.as, option, std::move(value));
    } else if (option == "--under") {
        SetOnce(command.under, option, std::move(value));
    } else if (option == "--to") {
        SetOnce(command.to, option, std::move(value));
    } else if (option == "--settings") {
        SetOnce(command.settings, option, std::move(value));
    } else if (option == "--param") {
        CheckLaunchParameter(value);
        command.parameters.push_back(std::move(value));
    } else {
        command.batch = true;
    }
}

// The operand count is checked first. For example, "run db" fails with "'run' takes DB SHEET, not
// 1 argument". The first operand is the database for every verb except demo and open. Their single
// optional operand means something different for each, so they return before the common assignment
// at the end. Create and list take only the database and fall through to it.
void TakeOperands(THostCommand& command, const TVerbSyntax& syntax,
                  const std::vector<std::string>& operands) {
    if (operands.size() < syntax.minOperands || operands.size() > syntax.maxOperands) {
        throw TUsageError(
            "'" + std::string(syntax.name) + "' takes " + std::string(syntax.operands) + ", not " +
            std::to_string(operands.size()) + (operands.size() == 1 ? " argument" : " arguments"));
    }
    switch (syntax.verb) {
    case TVerb::Import:
    case TVerb::ImportKicad:
        command.file = operands[1];
        break;
    case TVerb::Export:
    case TVerb::Run:
        command.document = operands[1];
        break;
    case TVerb::Demo:
        if (!operands.empty()) {
            command.demoFolder = operands[0];
        }
        return;
    case TVerb::Open:
        if (!operands.empty()) {
            command.database = operands[0];
        }
        return;
    default:
        break;
    }
    command.database = operands[0];
}

} // namespace

std::string_view HostHelpText() {
    return kHelp;
}

THostCommand ParseHostCommandLine(std::span<const std::string_view> args) {
    // The search for help stops at the first "--". Help then wins over an unknown command or a bad
    // option, but "-- --help" is only an operand.
    const auto end = std::find(args.begin(), args.end(), "--");
    if (std::any_of(args.begin(), end,
                    [](std::string_view a) { return a == "--help" || a == "-h"; })) {
        return THostCommand{};
    }

    THostCommand command;
    const TVerbSyntax* syntax = nullptr;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only the first "--" ends the options; any later "--" counts as an operand.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The first argument that is not an option is the command, and every later one is an
        // operand. Options may therefore stand before, between or after the operands.
        if (optionsEnded || !IsOption(arg)) {
            if (syntax == nullptr) {
                syntax = &FindVerb(arg);
                command.verb = syntax->verb;
            } else {
                operands.emplace_back(arg);
            }
            continue;
        }
        // "--to=out.txt" gives the name "--to" and the value "out.txt". Without '=', the name is
        // the whole argument.
        const std::string_view name = arg.substr(0, arg.find('='));
        // Options before the command are refused, because which options exist depends on the
        // command.
        if (syntax == nullptr) {
            throw TUsageError("the command comes first, before '" + std::string(arg) + "'");
        }
        const auto option =
            std::find_if(kOptions.begin(), kOptions.end(), [&](const TOptionSyntax& o) {
                return o.name == name && o.verb == syntax->verb;
            });
        if (option == kOptions.end()) {
            throw TUsageError("'" + std::string(syntax->name) + "' has no option '" +
                              std::string(name) + "'");
        }
        std::string value;
        // "--batch=1" is refused, because --batch takes no value.
        if (name.size() < arg.size()) {
            if (!option->takesValue) {
                throw TUsageError(std::string(name) + " takes no value");
            }
            value = arg.substr(name.size() + 1);
        } else if (option->takesValue) {
            if (i + 1 == args.size()) {
                throw TUsageError(std::string(name) + " needs a value");
            }
            value = args[++i];
        }
        TakeOption(command, name, std::move(value));
    }
    // This happens when there are no arguments, or only "--". An option before the command has
    // already been refused.
    if (syntax == nullptr) {
        throw TUsageError("no command given");
    }
    // Operands are counted only after the loop, so those that follow options count too.
    TakeOperands(command, *syntax, operands);
    return command;
}

} // namespace minihost::app
