#pragma once

#include <QApplication>

#include <memory>

namespace minihost::app {

/// The Qt application of this process, started unless one is running already (then none is
/// returned and the running one serves). `offscreen` starts it without a screen, for batch
/// runs.
std::unique_ptr<QApplication> StartApplication(bool offscreen);

} // namespace minihost::app
