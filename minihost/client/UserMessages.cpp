/*
 * Routes Rt_util::ShowError and ShowWarning to a replaceable handler held in one function-local
 * static; while it is empty, messages go to standard error prefixed "Error: " or "Warning: ".
 */
#include "minihost/client/UserMessages.h"

#include "host/Rt_messages.h"

#include <iostream>
#include <utility>

namespace minihost {

namespace {

TUserMessageHandler& Handler() {
    static TUserMessageHandler handler;
    return handler;
}

void Show(bool error, std::string_view message) {
    if (Handler()) {
        Handler()(error, message);
        return;
    }
    std::cerr << (error ? "Error: " : "Warning: ") << message << std::endl;
}

} // namespace

TUserMessageHandler SetUserMessageHandler(TUserMessageHandler handler) {
    // Show tests the handler before each message, so an empty handler takes effect at once.
    return std::exchange(Handler(), std::move(handler));
}

} // namespace minihost

namespace Rt_util {

void ShowError(std::string_view message) {
    minihost::Show(true, message);
}

void ShowWarning(std::string_view message) {
    minihost::Show(false, message);
}

} // namespace Rt_util
