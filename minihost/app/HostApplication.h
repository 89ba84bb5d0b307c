#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace minihost::app {

/// The host application `minihost`: reads the arguments (without the program name), carries
/// out the command and returns the exit status: 0 on success, 1 when the run reported a
/// problem or ended without a run, 2 on a usage error or when a file, database or document
/// cannot be used. What the command prints goes to `out`; every reason, prefixed
/// "minihost: ", goes to `err`. Nothing escapes as an exception.
int RunHost(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace minihost::app
