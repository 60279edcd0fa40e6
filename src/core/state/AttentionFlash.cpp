// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/AttentionFlash.h"

// Turns attention on at even counts, off at odd ones; outside 0 to 5 it finishes.
FlashStep NextFlashStep(int counter)
{
    if (counter >= 0 && counter < 6)
        return {counter + 1, counter % 2 == 0, false};
    return {0, false, true};
}
