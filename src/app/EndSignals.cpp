// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EndSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The handler may only write to a descriptor; the notifier reads it on the user-interface thread.
int pipeEnds[2] = {-1, -1};

void onSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    // write() is async-signal-safe, unlike Qt calls; the signal number, 15 for SIGTERM, fits in
    // one byte.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &number, 1);
}

const int Signals[] = {SIGTERM, SIGHUP, SIGINT};
} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    // Without the socket pair no handler is installed, and the three signals keep the action they
    // had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        ::sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals()
{
    // From here on these signals end the process at once, since nobody is left to read the socket.
    for (int s : Signals)
        ::signal(s, SIG_DFL);
}

void EndSignals::readSignal()
{
    unsigned char number = 0;
    // Takes one byte per activation; the notifier fires again while more wait, so two signals give
    // two emissions.
    if (::read(pipeEnds[1], &number, 1) == 1)
        Q_EMIT received(number);
}
