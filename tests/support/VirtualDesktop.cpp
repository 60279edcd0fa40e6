// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/VirtualDesktop.h"

#include "support/Within.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>

// Brings up a private X server with a window manager for tests and takes both down again. start()
// runs in stages, each needing the one before: the server reports its display number, that number
// goes into m_display, and environment() then hands it to openbox and to the xprop probes. A
// failed stage returns false and leaves running what has already started, until stop() or the
// destructor ends it.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

VirtualDesktop::VirtualDesktop(std::function<void(const QString &)> log) : m_log(std::move(log))
{
    // The process id keeps folders of parallel test programs apart, the counter those of desktops
    // within one program: process 4200 gets names ending in 4200-0, then 4200-1.
    static std::atomic<int> made{0};
    m_home = QDir::tempPath() +
             QStringLiteral("/tagsmith-desktop-%1-%2").arg(QCoreApplication::applicationPid()).arg(made++);
}

VirtualDesktop::~VirtualDesktop()
{
    stop();
}

// The window manager goes first, while its server still runs. A second call finds both processes
// not running and returns at once.
void VirtualDesktop::stop()
{
    ::stop(m_wm);
    ::stop(m_xvfb);
    QDir(m_home).removeRecursively();
}

void VirtualDesktop::say(const QString &line) const
{
    if (m_log)
        m_log(line);
}

QProcessEnvironment VirtualDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    return env;
}

bool VirtualDesktop::start(const QStringList &serverOptions)
{
    // -displayfd makes the server pick a free display and print its number once it accepts clients.
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.start(QStringLiteral("Xvfb"),
                 QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")} +
                     serverOptions);
    if (!m_xvfb.waitForStarted(10000)) {
        say(QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString());
        return false;
    }
    QString number;
    // The number can arrive in pieces, "1" and then "05\n", so output is gathered until the line
    // end. A server that exits ends the wait early.
    Within(30000, [&] {
        number += QString::fromLocal8Bit(m_xvfb.readAllStandardOutput());
        return number.contains(QLatin1Char('\n')) || m_xvfb.state() == QProcess::NotRunning;
    });
    number = number.trimmed();
    if (number.isEmpty()) {
        say(QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError()));
        return false;
    }
    m_display = QLatin1Char(':') + number;
    say(QStringLiteral("Xvfb on display ") + m_display);

    QDir().mkpath(m_home);
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("HOME"), m_home);
    // Set besides HOME, since an inherited XDG_CONFIG_HOME would still lead openbox to the user's
    // settings.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home);
    m_wm.setProcessEnvironment(env);
    m_wm.setProcessChannelMode(QProcess::MergedChannels);
    m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_wm.waitForStarted(10000)) {
        say(QStringLiteral("openbox did not start: ") + m_wm.errorString());
        return false;
    }
    // The window manager is there once it has announced itself on the root window.
    const bool managed = Within(30000, [&] {
        QProcess xprop;
        xprop.setProcessEnvironment(environment());
        xprop.setProcessChannelMode(QProcess::MergedChannels);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (!xprop.waitForFinished(10000)) {
            // A hung probe is ended before its QProcess is destroyed, and the next round starts a
            // new one.
            xprop.kill();
            xprop.waitForFinished(2000);
            return false;
        }
        return xprop.readAll().contains("window id");
    });
    if (!managed)
        say(QStringLiteral("openbox did not take the screen: ") + QString::fromLocal8Bit(m_wm.readAll()));
    return managed;
}
