#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

/// The message of the `Error` that `action` raises; a test failure when it raises none.
template <typename Error, typename Action> std::string MessageOf(Action&& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "expected an error, none was raised";
    return {};
}

} // namespace testing_support
