// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/WindowHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Looks for either of two signs on the X server, the urgency flag in the window's hints or the
// demands-attention atom in its state list; one is enough. Each call opens and closes its own
// connection, and a display that cannot be opened gives false.
bool AsksForAttention(const QString &display, unsigned long window)
{
    Display *x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x)
        return false;
    bool urgent = false;
    if (XWMHints *hints = XGetWMHints(x, window)) {
        urgent = hints->flags & XUrgencyHint;
        XFree(hints);
    }
    const Atom demands = XInternAtom(x, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        // Xlib returns 32-bit property items as an array of longs, which is the size of Atom.
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count; ++i)
            urgent = urgent || atoms[i] == demands;
        XFree(data);
    }
    XCloseDisplay(x);
    return urgent;
}
