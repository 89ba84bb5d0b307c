// bomgen N G OUTFILE [SEED]: writes a synthetic bill of materials of N component lines in G
// part groups, plus the header line.

#include "bench/BomGenerator.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

// Only a whole unsigned decimal that fits in 64 bits is accepted; a sign, a space or a trailing
// character makes it fail.
bool ParseCount(std::string_view text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

int Usage() {
    std::fputs("usage: bomgen N G OUTFILE [SEED]\n"
               "  N        component lines (the header line comes on top)\n"
               "  G        distinct part groups, 1 to N\n"
               "  OUTFILE  file to write, lines ended by CR LF\n"
               "  SEED     unsigned number; the same N, G and SEED give the same file "
               "(default 1)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // N, G and OUTFILE are required and SEED is optional, so three or four arguments.
    if (argc < 4 || argc > 5) {
        return Usage();
    }
    std::uint64_t lines = 0;
    std::uint64_t groups = 0;
    std::uint64_t seed = 1;
    // The seed is parsed only when given; otherwise it stays 1.
    if (!ParseCount(argv[1], lines) || !ParseCount(argv[2], groups) ||
        (argc == 5 && !ParseCount(argv[4], seed))) {
        return Usage();
    }
    try {
        const bench::TBomSummary summary = bench::WriteBomFile(
            {static_cast<std::size_t>(lines), static_cast<std::size_t>(groups), seed}, argv[3]);
        // The counts are printed from the summary the writer returned, not from the arguments.
        std::printf("%s: %zu component lines in %zu groups, %llu bytes\n", argv[3], summary.lines,
                    summary.groups, static_cast<unsigned long long>(summary.bytes));
    } catch (const std::exception& e) {
        // Write failures end with 1, keeping 2 for usage errors.
        std::fprintf(stderr, "bomgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
