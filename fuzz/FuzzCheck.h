#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace fuzz_support {

/// Stops the fuzzer with a message on standard error when `condition` does not hold: libFuzzer
/// keeps the input that got there as a crash. `what` is the message, or a function giving it,
/// called only then (composing messages for every check would cost most of a run's time).
template <class TWhat> void Check(bool condition, const char* target, const TWhat& what) {
    if (condition) {
        return;
    }
    std::string message;
    if constexpr (std::is_invocable_v<const TWhat&>) {
        message = what();
    } else {
        message = what;
    }
    std::fprintf(stderr, "%s: %s\n", target, message.c_str());
    std::abort();
}

} // namespace fuzz_support
