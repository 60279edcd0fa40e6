// SPDX-License-Identifier: GPL-3.0-or-later
// The Caps Lock and Num Lock states, as the X display server reports them. Without an X display
// (offscreen, Wayland without XWayland) both read as off.
#pragma once

namespace LockKeys
{
struct State {
    bool capsLock = false;
    bool numLock = false;
};
State current();
} // namespace LockKeys
