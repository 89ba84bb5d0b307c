/*
 * Runs one minihost command: ParseHostCommandLine turns the arguments into a THostCommand, and
 * Carry dispatches on its verb. Each verb opens the design database itself and keeps it only for
 * that case. RunHost turns every exception into a "minihost: " message on `err` and an exit
 * status. Usage errors also get a pointer to the help text.
 */
#include "minihost/app/HostApplication.h"

#include "minihost/app/DemoProject.h"
#include "minihost/app/Display.h"
#include "minihost/app/DocumentTree.h"
#include "minihost/app/DocumentsFolder.h"
#include "minihost/app/ExportDocument.h"
#include "minihost/app/HostCommandLine.h"
#include "minihost/app/ImportKicad.h"
#include "minihost/app/ImportSheet.h"
#include "minihost/app/OpenCommand.h"
#include "minihost/app/RunCommand.h"
#include "minihost/app/SheetFile.h"
#include "minihost/app/UsageError.h"

#include <filesystem>

namespace minihost::app {

namespace {

int Carry(const THostCommand& command, std::ostream& out, std::ostream& err) {
    switch (command.verb) {
    case TVerb::Help:
        out << HostHelpText();
        return 0;
    case TVerb::Create:
        CreateDesignDatabase(command.database);
        return 0;
    case TVerb::Import: {
        auto database = ddb::DesignDatabase::Open(command.database);
        const std::string name =
            command.as.value_or(std::filesystem::path(command.file).filename().string());
        ImportSheet(database, ReadUserFile(command.file), command.file, name, command.under);
        return 0;
    }
    case TVerb::ImportKicad: {
        auto database = ddb::DesignDatabase::Open(command.database);
        const std::string name =
            command.as.value_or(std::filesystem::path(command.file).filename().string());
        const TKicadImport imported = ImportKicadProject(database, command.file, name);
        // Warnings go to `err` before the summary line goes to `out`.
        for (const std::string& warning : imported.warnings) {
            err << "minihost: warning: " << warning << '\n';
        }
        // The word "sheet" is singular only for exactly one sheet, for example "1 sheet, 12
        // components". The component count keeps the plural.
        out << "Imported " << command.file << " as " << imported.top.Name << ": " << imported.sheets
            << (imported.sheets == 1 ? " sheet, " : " sheets, ") << imported.components
            << " components\n";
        return 0;
    }
    case TVerb::Export:
        ExportDocument(ddb::DesignDatabase::Open(command.database), command.document, command.to,
                       out);
        return 0;
    case TVerb::List:
        out << DocumentTree(ddb::DesignDatabase::Open(command.database));
        return 0;
    case TVerb::Run:
        return RunOnSheet({command.database, command.document, command.settings, command.parameters,
                           command.batch || !HasDisplay()},
                          out, err);
    case TVerb::Demo:
        return RunDemo(command.demoFolder, out, err);
    case TVerb::Open:
        // An empty database path opens the window with no database.
        return OpenWindow(command.database.empty() ? std::nullopt
                                                   : std::optional<std::string>(command.database),
                          err);
    }
    // Reached only for a verb value that none of the cases names.
    return 2;
}

} // namespace

int RunHost(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    try {
        return Carry(ParseHostCommandLine(args), out, err);
    } catch (const TUsageError& e) {
        err << "minihost: " << e.what() << "\nTry 'minihost --help'.\n";
    } catch (const std::exception& e) {
        // Any other standard exception also ends with status 2 after its message.
        err << "minihost: " << e.what() << '\n';
    } catch (...) {
        // Nothing may end the host without a word.
        err << "minihost: an unknown failure ended the command\n";
        return 1;
    }
    return 2;
}

} // namespace minihost::app
