// SPDX-License-Identifier: GPL-3.0-or-later
// The colour rules: the items of the colour choice lists.
#include "core/ColourRules.h"

#include <gtest/gtest.h>

TEST(ColourListItems, FollowTheBaseOrder)
{
    const QStringList table = ColourListItems(QStringLiteral("(Default)"));
    EXPECT_EQ(table.size(), 18);
    EXPECT_EQ(table.mid(1, 16), BaseColourNames());
    EXPECT_EQ(table.last(), QStringLiteral("Custom"));
    const QStringList page = ColourListItems(QStringLiteral("White (Default)"));
    EXPECT_EQ(page.size(), 17);
    EXPECT_EQ(page[0], QStringLiteral("White (Default)"));
    EXPECT_FALSE(page.contains(QStringLiteral("White")));
    EXPECT_EQ(page[1], QStringLiteral("Black"));
    EXPECT_EQ(page[16], QStringLiteral("Custom"));
}
