// SPDX-License-Identifier: GPL-3.0-or-later
// The five most recent files as a list whose truth is the settings store: RecentFile1 (the most
// recent) to RecentFile5 in section "Recent Files", gap-free. The menus that show it are
// RecentFileItems (documents/).
#pragma once

#include <QStringList>

class SettingsStore;

class RecentFileList
{
public:
    static constexpr int Size = 5;

    explicit RecentFileList(SettingsStore &store) : m_store(store) {}

    // The stored paths, the most recent first; none while RecentFile1 is empty.
    QStringList paths() const;
    // Puts path at the head: a path already listed moves up, the entries before it move down one
    // place, and a new path pushes every entry down, the fifth falling off. Paths compare exactly.
    void add(const QString &path);
    // Takes a listed path out: the entries after it move up one place and RecentFile5 is erased.
    // A path that is not listed changes nothing.
    void remove(const QString &path);

private:
    QString entry(int position) const;
    int positionOf(const QString &path) const; // 1 to 5, or 0

    SettingsStore &m_store;
};
