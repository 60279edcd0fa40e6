// SPDX-License-Identifier: GPL-3.0-or-later
// An X server of a test's own on a display it picks itself (Xvfb -displayfd), with the openbox
// window manager on it (without a window manager keyboard focus never reaches a program). The
// end-to-end tests and the monkey start theirs through it.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

class VirtualDesktop
{
public:
    // What it does and what went wrong go to log, when given.
    explicit VirtualDesktop(std::function<void(const QString &)> log = {});
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop &) = delete;
    VirtualDesktop &operator=(const VirtualDesktop &) = delete;

    // Starts the server (with serverOptions besides its own, "-ac" say) and the window manager, and
    // waits until the window manager has taken the screen; false, with the reason in the log, when
    // either does not come up in time.
    bool start(const QStringList &serverOptions = {});
    // Ends the window manager, then the server.
    void stop();
    // ":N", once started.
    QString display() const { return m_display; }
    // This process's environment with DISPLAY set to the desktop's.
    QProcessEnvironment environment() const;

private:
    void say(const QString &line) const;

    std::function<void(const QString &)> m_log;
    QProcess m_xvfb;
    QProcess m_wm;
    QString m_display;
    QString m_home; // openbox's own settings
};

// Ends a process a test started: asked first (SIGTERM, so that a program takes down its own helper
// processes), killed when it does not end.
void stop(QProcess &process);
