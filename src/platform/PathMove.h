// SPDX-License-Identifier: GPL-3.0-or-later
// Moving a file or folder to a new name on the same file system, never over something already
// there: the check and the move are one step for the system, so nothing is overwritten even when
// another program makes the name meanwhile.
#pragma once

#include <QString>

// The system's reason when the file or folder could not be moved; empty on success.
QString MoveWithoutReplacing(const QString &from, const QString &to);
