// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGHUP and SIGINT turned into a Qt signal on the user-interface thread, so the program
// can end as it does at an exit (recovery copies kept) instead of being cut off where it stands.
#pragma once

#include <QObject>

class QSocketNotifier;

class EndSignals : public QObject
{
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

Q_SIGNALS:
    void received(int signal);

private:
    void readSignal();
    QSocketNotifier *m_notifier = nullptr;
};
