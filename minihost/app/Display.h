#pragma once

namespace minihost::app {

/// Whether windows can be shown: DISPLAY or WAYLAND_DISPLAY is set, and QT_QPA_PLATFORM
/// does not ask for a platform without a screen ("offscreen", "minimal").
bool HasDisplay();

} // namespace minihost::app
