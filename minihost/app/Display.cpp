/*
 * Decides from environment variables alone whether windows can be shown. An unset variable reads
 * as empty, so it counts the same as one set to nothing.
 */
#include "minihost/app/Display.h"

#include <cstdlib>
#include <string_view>

namespace minihost::app {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

} // namespace

bool HasDisplay() {
    const std::string_view platform = Environment("QT_QPA_PLATFORM");
    // The match is on the prefix, so a value such as "offscreen" followed by platform arguments
    // still counts as having no screen.
    if (platform.starts_with("offscreen") || platform.starts_with("minimal")) {
        return false;
    }
    return !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty();
}

} // namespace minihost::app
