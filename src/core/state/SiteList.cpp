// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/SiteList.h"

#include "core/state/SettingsStore.h"

#include <QDir>

// Keeps two numbered folder lists in the settings store, the open sites and the recent ones, both
// read by load and written by store. Each change reads a whole list, edits it in memory and writes
// it back from number 1. load stops at the first empty number, so a gap would hide every site
// after it.
QStringList SiteList::load(const QString &section, const QString &prefix) const
{
    QStringList folders;
    for (int i = 1;; ++i) {
        const QString folder = m_store.LoadSetting(section, prefix + QString::number(i));
        if (folder.isEmpty())
            return folders;
        if (!folders.contains(folder))
            folders << folder;
    }
}

void SiteList::store(const QString &section, const QString &prefix, const QStringList &folders, int erased)
{
    for (qsizetype i = 0; i < folders.size(); ++i)
        m_store.StoreSetting(section, prefix + QString::number(i + 1), folders[i]);
    // erased is the list's former length: closing the second of three sites writes two entries and
    // erases Site3.
    for (qsizetype i = folders.size(); i < erased; ++i)
        m_store.EraseSetting(section, prefix + QString::number(i + 1));
}

QStringList SiteList::openSites() const
{
    return load(Key::Sites, Key::SitePrefix);
}

QStringList SiteList::recentSites() const
{
    return load(Key::RecentSites, Key::RecentSitePrefix).mid(0, RecentSize);
}

void SiteList::open(const QString &folder)
{
    // Cleaned as in close, so "/srv/www/" and "/srv/www" are one site.
    const QString clean = QDir::cleanPath(folder);
    QStringList open = openSites();
    // The list only grows here, so there is nothing to erase.
    if (!open.contains(clean))
        store(Key::Sites, Key::SitePrefix, open << clean, 0);
    QStringList recent = recentSites();
    const qsizetype before = recent.size();
    recent.removeAll(clean);
    recent.prepend(clean);
    store(Key::RecentSites, Key::RecentSitePrefix, recent.mid(0, RecentSize), int(before));
}

void SiteList::close(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    QStringList open = openSites();
    const qsizetype before = open.size();
    if (open.removeAll(clean))
        store(Key::Sites, Key::SitePrefix, open, int(before));
}
