// SPDX-License-Identifier: GPL-3.0-or-later
// The flash a second start without a file asks for: each tick of the running instance's tmrFlash
// switches the window's attention state, six times, then leaves it off and ends the request. The
// window itself is set by the main window (app/frmMDI).
#pragma once

struct FlashStep {
    int counter;    // the tick count to keep for the next tick
    bool attention; // the window's attention state from this tick on
    bool finished;  // the request is done: it is cleared
};

// The step of a tick, from the count kept since the request came.
FlashStep NextFlashStep(int counter);
