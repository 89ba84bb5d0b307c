/*
 * Routes HelpSystem::ShowHelpContext to a replaceable listener held in a function-local static, or
 * prints the request to standard error when the listener is empty.
 */
#include "minihost/client/HelpRequests.h"

#include "host/HelpSystem.h"

#include <iostream>
#include <utility>

namespace minihost {

namespace {

THelpListener& Listener() {
    static THelpListener listener;
    return listener;
}

} // namespace

THelpListener SetHelpListener(THelpListener listener) {
    // The previous listener is returned so that a caller can put it back.
    return std::exchange(Listener(), std::move(listener));
}

} // namespace minihost

namespace HelpSystem {

void ShowHelpContext(std::string_view helpFile, int context) {
    const minihost::THelpRequest request{std::string(helpFile), context};
    if (minihost::Listener()) {
        minihost::Listener()(request);
        return;
    }
    std::cerr << "Help: " << request.helpFile << ", topic " << request.context << std::endl;
}

} // namespace HelpSystem
