#include "minihost/app/QtApplication.h"

namespace minihost::app {

std::unique_ptr<QApplication> StartApplication(bool offscreen) {
    if (QApplication::instance() != nullptr) {
        return nullptr;
    }
    if (offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QApplication keeps references to both for its whole life.
    static int argc = 1;
    static char name[] = "minihost";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace minihost::app
