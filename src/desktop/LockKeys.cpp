// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

// Reads the keyboard's indicator bits from the X server through Xkb. Every failure returns the
// default state, so callers cannot tell it from both locks being off.
LockKeys::State LockKeys::current()
{
    State state;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return state;
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) != Success)
        return state;
    state.capsLock = indicators & 0x01;
    state.numLock = indicators & 0x02;
    return state;
}
