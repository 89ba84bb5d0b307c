/*
 * Hands the arguments after the program name, cout and cerr to RunHost.
 */
#include "minihost/app/HostApplication.h"

#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return minihost::app::RunHost(args, std::cout, std::cerr);
}
