// SPDX-License-Identifier: GPL-3.0-or-later
// The tag case: the settings' "lowercase" read afresh each time, and the case applied to a text.
#include "core/html/TagCase.h"
#include "core/state/SettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(TagCase, ReadAfreshFromTheSettingsOnEveryCall)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("Tagsmith.ini")));
    EXPECT_EQ(ApplyTagCase(store.tagCase(), QStringLiteral("<A Href=\"")), QStringLiteral("<a href=\""));
    store.StoreSetting(Key::Settings, Key::Lowercase, BoolText(false));
    EXPECT_EQ(ApplyTagCase(store.tagCase(), QStringLiteral("<a\r\nb>")), QStringLiteral("<A\r\nB>"));
    store.StoreSetting(Key::Settings, Key::Lowercase, BoolText(true));
    EXPECT_EQ(ApplyTagCase(store.tagCase(), QStringLiteral("</TD>")), QStringLiteral("</td>"));
}
