#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace minihost::app {

/// The `open` command: shows the main window (TMainWindow), with the design database
/// `database` open when one is given, until the user quits; returns 0 then. Without a
/// display there is nobody to use the window, so it is refused (std::runtime_error) rather
/// than left waiting; a database that cannot be opened is refused before the window shows.
/// `lines` takes what has no window of its own.
int OpenWindow(const std::optional<std::string>& database, std::ostream& lines);

} // namespace minihost::app
