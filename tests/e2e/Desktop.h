// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop of the end-to-end tests' own (a virtual desktop: Xvfb with openbox), and the user's hands
// on it through xdotool. Everything it does is written to a log that the tests print when
// they fail.
#pragma once

#include "support/VirtualDesktop.h"
#include "support/Within.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What a command printed and how it ended.
struct CommandResult {
    int exitCode = -1;
    QString output;
    bool ok() const { return exitCode == 0; }
};

struct Window {
    QString id;
    QString name;
};

class Desktop
{
public:
    Desktop();
    ~Desktop();

    // Starts the X server and the window manager; false (with the reason in the log) when either
    // does not come up in time.
    bool start();
    QString display() const { return m_display; }

    CommandResult run(const QString &program, const QStringList &arguments, int timeoutMs = 10000) const;

    // Visible, named windows, of one process or of every process.
    std::vector<Window> windows(qint64 pid = 0) const;
    QString windowName(const QString &id) const;
    // Every visible window of a program by its window class ("tagsmith"), named or not: popup
    // menus included, which carry no process id.
    QStringList windowIds(const QString &windowClass) const;
    // Whether a client holds the keyboard, as an open menu does. A menu's window goes before its
    // hold on the keyboard does, and keys typed in between still go to the menu.
    bool keyboardHeld() const;
    // Raise the window and give it keyboard focus, as a click on its title bar would.
    bool activate(const QString &id) const;
    // Key names as xdotool takes them ("ctrl+s", "alt+f", "Escape"), pressed one after another.
    // Every key is on the display's keymap from its start: xdotool types a key that is not by
    // mapping a spare key code for a moment, and a program under load may read the key after the
    // mapping has gone again.
    bool keys(const QStringList &keys) const;
    // The keys the tests type that the display's US keymap lacks; they are mapped as it starts.
    static const QStringList &ExtraKeys();
    bool resize(const QString &id, int width, int height) const;
    bool move(const QString &id, int x, int y) const;
    // The window's inner geometry on the screen: x, y, width, height.
    QList<int> geometry(const QString &id) const;
    // The window's state as the window manager sees it (_NET_WM_STATE atoms), and its kind
    // ("_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_SPLASH", ...).
    QString wmState(const QString &id) const;
    QString windowType(const QString &id) const;
    // Whether the window asks for attention: its urgency hint, or the window manager's
    // demands-attention state. Read directly, since a flash switches it every half second.
    bool attention(const QString &id) const;
    bool screenshot(const QString &path) const;

    void log(const QString &line) const;
    QString takeLog() const;

private:
    // Ids of the visible windows matching xdotool search's criteria.
    QStringList visibleWindows(const QStringList &criteria) const;
    // Puts ExtraKeys on spare key codes of the keymap, for good.
    bool mapExtraKeys() const;

    VirtualDesktop m_desktop;
    QString m_display;
    mutable QString m_keymap; // the display's keymap, as xmodmap -pke prints it
    mutable QStringList m_log;
};
