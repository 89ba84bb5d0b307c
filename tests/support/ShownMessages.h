/*
 * Captures the user messages shown while an instance lives. Its handler sorts each text into
 * errors or warnings by its flag, and the handler it displaced is restored on destruction.
 */
#pragma once

#include "minihost/client/UserMessages.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// The warnings and errors shown while it lives.
class TShownMessages {
public:
    TShownMessages()
        : previous_(minihost::SetUserMessageHandler([this](bool error, std::string_view text) {
              (error ? errors : warnings).emplace_back(text);
          })) {}
    ~TShownMessages() { minihost::SetUserMessageHandler(previous_); }
    // Not copyable, since the installed handler captures this.
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;

    std::vector<std::string> warnings;
    std::vector<std::string> errors;

private:
    minihost::TUserMessageHandler previous_;
};

} // namespace testing_support
