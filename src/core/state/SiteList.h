// SPDX-License-Identifier: GPL-3.0-or-later
// The sites the user opened, as lists whose truth is the settings store: the open ones (section
// "Sites", Site1 onwards, gap-free, in the order they were opened) and the five most recently
// opened (section "Recent Sites", RecentSite1, the most recent, to RecentSite5). A site is a folder,
// stored clean and absolute.
#pragma once

#include <QStringList>

class SettingsStore;

class SiteList
{
public:
    static constexpr int RecentSize = 5;

    explicit SiteList(SettingsStore &store) : m_store(store) {}

    QStringList openSites() const;
    QStringList recentSites() const;
    // Opens folder: it joins the open sites (once) and heads the recent ones.
    void open(const QString &folder);
    // Closes folder: it leaves the open sites and stays among the recent ones.
    void close(const QString &folder);

private:
    QStringList load(const QString &section, const QString &prefix) const;
    void store(const QString &section, const QString &prefix, const QStringList &folders, int erased);

    SettingsStore &m_store;
};
