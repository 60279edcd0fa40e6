// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WindowAttention.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

void SetWindowAttention(QWidget *window, bool on)
{
    if (!window || !window->windowHandle())
        return;
    // Only on the xcb platform is the window's id an X window: the offscreen one may still hold a
    // connection to an X server, which would refuse its ids and end the program.
    const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    auto *x11 = xcb ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display) {
        // Elsewhere only the toolkit's alert is left, which cannot be switched off before its time.
        if (on)
            window->windowHandle()->alert(450);
        return;
    }
    const auto id = static_cast<::Window>(window->winId());
    XWMHints none{};
    XWMHints *stored = XGetWMHints(display, id);
    XWMHints hints = stored ? *stored : none;
    if (stored)
        XFree(stored);
    if (on)
        hints.flags |= XUrgencyHint;
    else
        hints.flags &= ~XUrgencyHint;
    XSetWMHints(display, id, &hints);
    XFlush(display);
}
