// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for something another process or the event loop brings about.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// Waits until the condition holds, for ms at the most, with events handled meanwhile (QProcess
// learns that a child ended only from the event loop).
template <typename Condition> bool Within(int ms, Condition condition)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition())
            return true;
        QThread::msleep(50);
    }
    QCoreApplication::processEvents();
    return condition();
}
