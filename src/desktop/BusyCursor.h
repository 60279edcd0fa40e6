// SPDX-License-Identifier: GPL-3.0-or-later
// The hourglass for the length of a scope (a save, a move that rewrites files).
#pragma once

#include <QApplication>

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
