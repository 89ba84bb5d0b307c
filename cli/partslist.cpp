#include "cli/CommandLine.h"
#include "cli/PartsListTool.h"
#include "cli/PrintBom.h"

#include <clocale>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    // The date line follows the user's date and time format. Set at start-up, before any
    // other thread could read the locale.
    std::setlocale(LC_TIME, ""); // NOLINT(concurrency-mt-unsafe)
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        const cli::TToolOptions options = cli::ParseCommandLine(args);
        if (options.help) {
            std::cout << cli::HelpText();
            return 0;
        }
        if (options.version) {
            std::cout << cli::VersionText();
            return 0;
        }
        if (options.printBom) {
            return cli::PrintKicadBom(options, std::cout, std::cerr);
        }
        return cli::RunPartsList(options, std::cerr, engine::LocalDateTimeText);
    } catch (const cli::TUsageError& e) {
        std::cerr << "partslist: " << e.what() << "\nTry 'partslist --help'.\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "partslist: " << e.what() << "\n";
        return 1;
    } catch (...) {
        // Nothing may end the tool without a word; its files are safe either way.
        std::cerr << "partslist: an unknown failure ended the run; no file was replaced\n";
        return 1;
    }
}
