// SPDX-License-Identifier: GPL-3.0-or-later
// A window's attention state, as Linux desktops show it: the urgency hint of an X window. Qt's own
// alert does nothing to a window that is active, which a window brought to the front is.
#pragma once

class QWidget;

void SetWindowAttention(QWidget *window, bool on);
