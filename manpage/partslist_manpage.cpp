#include "manpage/HelpToRoff.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// partslist_manpage NAME SUMMARY SOURCE [SEE_ALSO...] < HELP > PAGE: the build makes each
// program's manual page from the program's own --help, so that the two cannot differ.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 3) {
        std::cerr << "usage: partslist_manpage NAME SUMMARY SOURCE [SEE_ALSO...] < HELP\n";
        return 2;
    }
    const std::string help{std::istreambuf_iterator<char>(std::cin),
                           std::istreambuf_iterator<char>()};
    if (help.empty()) {
        std::cerr << "partslist_manpage: no help text on standard input\n";
        return 1;
    }
    const manpage::TPageInfo page{args[0], "1", args[1], args[2], {args.begin() + 3, args.end()}};
    std::cout << manpage::HelpToRoff(help, page);
    return std::cout.good() ? 0 : 1;
}
