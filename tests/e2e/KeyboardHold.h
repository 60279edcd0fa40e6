// SPDX-License-Identifier: GPL-3.0-or-later
// Apart from the desktop's own header: Xlib's names (Window, Display) clash with the tests'.
#pragma once

#include <QByteArray>

// Whether a client of the X display holds the keyboard.
bool KeyboardHeld(const QByteArray &display);
