#pragma once

#include <array>
#include <string_view>

namespace testing_support {

/// A list of designators and the one line the reports give it, with ranges compacted and
/// without.
struct DesignatorExample {
    std::string_view designators; ///< separated by blanks, in the order they are added
    std::string_view compacted;
    std::string_view uncompacted;
};

/// Lists whose lines are known: ranges among other designators, numbers that grow a digit,
/// leading zeros, suffixes after the number, bare numbers, a repeated designator, a case
/// difference and numbers past 32 bits.
inline constexpr std::array<DesignatorExample, 8> kDesignatorExamples = {{
    {"C1 C2 C3 C5 C7 C8 R1 R2", "C1-C3, C5, C7-C8, R1-R2", "C1, C2, C3, C5, C7, C8, R1, R2"},
    {"R9 R10 R11", "R9-R11", "R9, R10, R11"},
    {"R01 R02 R03", "R01-R03", "R01, R02, R03"},
    {"U1A U1B U2A", "U1A, U1B, U2A", "U1A, U1B, U2A"},
    {"1 2 3 5", "1-3, 5", "1, 2, 3, 5"},
    {"R1 R1 R2", "R1, R1-R2", "R1, R1, R2"},
    {"r1 R2", "r1, R2", "r1, R2"},
    {"R2147483647 R2147483648", "R2147483647, R2147483648", "R2147483647, R2147483648"},
}};

} // namespace testing_support
