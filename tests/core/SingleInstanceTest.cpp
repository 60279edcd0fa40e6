// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line text a start hands over. The hand-off itself, between real processes of the
// program, is tested in tests/app.
#include "core/SingleInstance.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(CommandLine, RelativePathMadeAbsoluteAgainstTheStartFolder)
{
    EXPECT_EQ(CommandLineText({}, QStringLiteral("/w")), QString());
    EXPECT_EQ(CommandLineText({QStringLiteral("index.html")}, QStringLiteral("/w/site")),
              QStringLiteral("/w/site/index.html"));
    EXPECT_EQ(CommandLineText({QStringLiteral("../a b.html")}, QStringLiteral("/w/site")),
              QStringLiteral("/w/a b.html"));
    EXPECT_EQ(CommandLineText({QStringLiteral("/abs/x.htm")}, QStringLiteral("/w")), QStringLiteral("/abs/x.htm"));
    EXPECT_EQ(CommandLineText({QStringLiteral("my"), QStringLiteral("page.html")}, QStringLiteral("/w")),
              QStringLiteral("/w/my page.html"));
}
