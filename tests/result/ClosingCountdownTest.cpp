/*
 * Checks the countdown behind the closing dialog. From ten it ticks down, labelling each tick,
 * until the tick showing 0 asks to close; after that, ticks return nothing. Hold freezes the count
 * in the Held state for good, but it does not revive a count that has already expired.
 */
#include "result/ClosingCountdown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TState = TClosingCountdown::TState;

TEST(ClosingCountdown, CountsNineToZeroAndClosesOnTheTenthTick) {
    TClosingCountdown countdown;
    EXPECT_EQ(countdown.NumSecondsToClose(), 10);
    // Ten ticks label 9 down to 0, and only the last one carries Close.
    for (int left = 9; left >= 0; --left) {
        const auto tick = countdown.Tick();
        ASSERT_TRUE(tick);
        EXPECT_EQ(tick->Label, std::to_string(left));
        EXPECT_EQ(tick->Close, left == 0);
    }
    EXPECT_EQ(countdown.State(), TState::Expired);
    EXPECT_FALSE(countdown.Tick());
    countdown.Hold();
    EXPECT_EQ(countdown.State(), TState::Expired);
    EXPECT_EQ(countdown.NumSecondsToClose(), 0);
}

TEST(ClosingCountdown, HoldStopsTheCountForGood) {
    TClosingCountdown countdown;
    countdown.Tick();
    countdown.Tick();
    countdown.Hold();
    EXPECT_EQ(countdown.State(), TState::Held);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(countdown.Tick());
    }
    EXPECT_EQ(countdown.NumSecondsToClose(), 8);
    EXPECT_EQ(countdown.State(), TState::Held);
}

} // namespace
