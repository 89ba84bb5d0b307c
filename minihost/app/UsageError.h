#pragma once

#include <stdexcept>

namespace minihost::app {

/// A command line the host application cannot run; the message says what is wrong.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace minihost::app
