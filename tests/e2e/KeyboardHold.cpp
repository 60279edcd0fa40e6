// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/KeyboardHold.h"

#include <X11/Xlib.h>

bool KeyboardHeld(const QByteArray &display)
{
    Display *x = XOpenDisplay(display.constData());
    if (!x)
        return false;
    // Taking the keyboard for a moment fails while another client holds it.
    const int taken = XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (taken == GrabSuccess)
        XUngrabKeyboard(x, CurrentTime);
    XCloseDisplay(x);
    return taken == AlreadyGrabbed;
}
