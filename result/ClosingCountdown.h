#pragma once

#include <optional>
#include <string>

/// The self-closing countdown of the processing complete dialog, kept apart from the toolkit so
/// that it can be driven tick by tick without a display and without waiting.
///
/// It starts counting at `kStartSeconds`. Each tick takes one second off; the tick that brings
/// the count below 1 ends it (state Expired) and tells the dialog to close. Holding ends the
/// count early and for good (state Held). Once it is not counting, nothing starts it again and
/// ticks change nothing.
class TClosingCountdown {
public:
    enum class TState { Counting, Held, Expired };

    /// What the dialog shows and does after one tick.
    struct TTick {
        /// The seconds left, in decimal: the text of the countdown number.
        std::string Label;
        /// True on the tick that ends the count: stop the timer and close the dialog.
        bool Close = false;
    };

    static constexpr int kStartSeconds = 10;

    /// One second has passed: the new count, or nothing when the countdown no longer counts.
    std::optional<TTick> Tick();

    /// Stops the count for good, leaving the number as it is. Does nothing once expired.
    void Hold();

    int NumSecondsToClose() const { return numSecondsToClose_; }
    TState State() const { return state_; }

private:
    int numSecondsToClose_ = kStartSeconds;
    TState state_ = TState::Counting;
};
