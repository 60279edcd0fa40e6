// SPDX-License-Identifier: GPL-3.0-or-later
// Tells whether a process id names a running instance of this very program, started by this user.
// A stale id, or one reused by another program, must never pass for a running instance.
#pragma once

#include <QtGlobal>

namespace ProcessProbe
{
bool isRunningInstance(qint64 pid);
qint64 currentPid();
} // namespace ProcessProbe
