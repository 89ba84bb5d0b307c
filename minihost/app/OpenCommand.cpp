/*
 * Starts the `open` command's window: it refuses without a display and starts Qt unless an
 * application already runs. A database given is opened before the window shows, so a failing one
 * throws with nothing shown.
 */
#include "minihost/app/OpenCommand.h"

#include "minihost/app/Display.h"
#include "minihost/app/MainWindow.h"
#include "minihost/app/QtApplication.h"

#include <stdexcept>

namespace minihost::app {

int OpenWindow(const std::optional<std::string>& database, std::ostream& lines) {
    if (!HasDisplay()) {
        throw std::runtime_error("'open' shows a window and needs a display (DISPLAY or "
                                 "WAYLAND_DISPLAY); without one, use list, export and run");
    }
    const std::unique_ptr<QApplication> application = StartApplication(false);
    TMainWindow window(lines);
    if (database) {
        window.OpenDatabase(*database);
    }
    window.show();
    // Any non-zero exit code of the event loop becomes 1.
    return QApplication::exec() == 0 ? 0 : 1;
}

} // namespace minihost::app
