// SPDX-License-Identifier: GPL-3.0-or-later
// Apart from the desktop's own header: Xlib's names (Window, Display) clash with the tests'.
#pragma once

#include <QString>

// Whether the window asks for attention: its urgency hint, or the window manager's
// demands-attention state.
bool AsksForAttention(const QString &display, unsigned long window);
