// SPDX-License-Identifier: GPL-3.0-or-later
// The open and recent sites on the settings store: opened once, kept in order, five recent ones,
// a closed site gone from the open ones and kept among the recent, what another process reads.
#include "core/state/SiteList.h"
#include "core/state/SettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(SiteList, OpenedClosedAndRecentAsTheSettingsKeepThem)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("Tagsmith.ini")));
    SiteList sites(store);
    for (const char *folder : {"/srv/a", "/srv/b/", "/srv/a", "/srv/c", "/srv/d", "/srv/e", "/srv/f"})
        sites.open(QLatin1String(folder));
    EXPECT_EQ(sites.openSites(),
              QStringList({"/srv/a", "/srv/b", "/srv/c", "/srv/d", "/srv/e", "/srv/f"})); // clean, once each
    EXPECT_EQ(sites.recentSites(), QStringList({"/srv/f", "/srv/e", "/srv/d", "/srv/c", "/srv/a"}));
    sites.close(QStringLiteral("/srv/b"));
    sites.close(QStringLiteral("/srv/f"));
    sites.close(QStringLiteral("/srv/none"));
    // Another store on the same file (the next start) reads the same, with no gap left behind.
    SettingsStore next(dir.filePath(QStringLiteral("Tagsmith.ini")));
    EXPECT_EQ(SiteList(next).openSites(), QStringList({"/srv/a", "/srv/c", "/srv/d", "/srv/e"}));
    EXPECT_EQ(next.LoadSetting(Key::Sites, QStringLiteral("Site5")), QString());
    EXPECT_EQ(SiteList(next).recentSites().first(), QStringLiteral("/srv/f"));
}
