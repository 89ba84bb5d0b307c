/*
 * Takes one second off the count per Tick while Counting; Hold freezes the count.
 */
#include "result/ClosingCountdown.h"

std::optional<TClosingCountdown::TTick> TClosingCountdown::Tick() {
    if (state_ != TState::Counting) {
        return std::nullopt;
    }
    // From 1, a tick gives the label "0" with Close set, then the state becomes Expired.
    --numSecondsToClose_;
    TTick tick{std::to_string(numSecondsToClose_), numSecondsToClose_ < 1};
    if (tick.Close) {
        state_ = TState::Expired;
    }
    return tick;
}

void TClosingCountdown::Hold() {
    if (state_ == TState::Counting) {
        state_ = TState::Held;
    }
}
