/*
 * Records each help request made while an instance lives. It swaps in its own help listener on
 * construction and puts the previous one back on destruction.
 */
#pragma once

#include "minihost/client/HelpRequests.h"

#include <string>
#include <vector>

namespace testing_support {

/// The help topics asked for while it lives, as "file#context".
class THelpAskedFor {
public:
    THelpAskedFor()
        : previous_(minihost::SetHelpListener([this](const minihost::THelpRequest& request) {
              topics.push_back(request.helpFile + "#" + std::to_string(request.context));
          })) {}
    ~THelpAskedFor() { minihost::SetHelpListener(previous_); }
    // Copying is barred because the installed listener captures this.
    THelpAskedFor(const THelpAskedFor&) = delete;
    THelpAskedFor& operator=(const THelpAskedFor&) = delete;

    std::vector<std::string> topics;

private:
    minihost::THelpListener previous_;
};

} // namespace testing_support
