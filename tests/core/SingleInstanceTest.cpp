// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line text a start hands over. The hand-off itself, between real processes of the
// program, is tested in tests/app.
#include "core/state/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

TEST(CommandLine, RelativePathMadeAbsoluteAgainstTheStartFolder)
{
    const struct {
        QStringList arguments;
        const char *startFolder;
        const char *text;
    } cases[] = {
        {{}, "/w", ""},
        {{"index.html"}, "/w/site", "/w/site/index.html"},
        {{"/abs/x.htm"}, "/w", "/abs/x.htm"},
        {{"my", "page.html"}, "/w", "/w/my page.html"},
        {{"./-name.html"}, "/w", "/w/-name.html"},
        {{"sub//a.html"}, "/w/", "/w/sub/a.html"},
        // ".." is kept: after a symbolic link it does not lead back to the folder before it.
        {{"../a b.html"}, "/w/site", "/w/site/../a b.html"},
        {{"site/link/../p.html"}, "/w", "/w/site/link/../p.html"},
        {{"/abs/link/../x.htm"}, "/w", "/abs/link/../x.htm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandLineText(c.arguments, QLatin1String(c.startFolder)), QLatin1String(c.text))
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

// The path handed over names the file the shell named, through a symbolic link to another folder.
TEST(CommandLine, DotDotAfterASymbolicLinkNamesTheFileBesideTheLinkedFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("site")) && root.mkpath(QStringLiteral("elsewhere/target")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("elsewhere/target")), dir.filePath(QStringLiteral("site/link"))));
    QFile wanted(dir.filePath(QStringLiteral("elsewhere/p.html")));
    ASSERT_TRUE(wanted.open(QIODevice::WriteOnly));
    wanted.write("wanted");
    wanted.close();

    const QString text = CommandLineText({QStringLiteral("site/link/../p.html")}, dir.path());
    QFile opened(text);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly)) << text.toStdString();
    EXPECT_EQ(opened.readAll(), QByteArray("wanted"));
}
