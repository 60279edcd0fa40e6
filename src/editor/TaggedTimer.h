// SPDX-License-Identifier: GPL-3.0-or-later
// A timer that also carries a Tag text, and whose enabling leaves a running count alone: enabling
// a timer that is already counting must not restart it, or continuous typing would never update.
#pragma once

#include <QTimer>

class TaggedTimer : public QTimer
{
    Q_OBJECT
public:
    using QTimer::QTimer;

    QString Tag;

    void setEnabled(bool enabled)
    {
        if (!enabled)
            stop();
        else if (!isActive())
            start();
    }
    bool isEnabled() const { return isActive(); }
};
