// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/AttentionFlash.h"

#include <gtest/gtest.h>

#include <vector>

// One request: six ticks that switch the attention state, then the normal look and the end.
TEST(AttentionFlash, SixSwitchesThenNormalAndDone)
{
    std::vector<bool> states;
    int counter = 0;
    for (int tick = 1; tick <= 7; ++tick) {
        const FlashStep step = NextFlashStep(counter);
        states.push_back(step.attention);
        EXPECT_EQ(step.finished, tick == 7) << tick;
        counter = step.counter;
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false, true, false, false}));
    EXPECT_EQ(counter, 0); // the next request starts afresh
}

TEST(AttentionFlash, ACountFromAnotherRunEndsTheRequest)
{
    for (int counter : {-1, 7, 1000}) {
        const FlashStep step = NextFlashStep(counter);
        EXPECT_TRUE(step.finished) << counter;
        EXPECT_FALSE(step.attention) << counter;
        EXPECT_EQ(step.counter, 0) << counter;
    }
}
