#pragma once

#include <functional>
#include <string>

namespace engine {

/// Gives the date line's text each time a date line is written.
using TDateTimeSource = std::function<std::string()>;

/// The current local date and time in the locale's form: its short date, a blank, its time
/// ("%x %X" of the LC_TIME locale).
std::string LocalDateTimeText();

} // namespace engine
