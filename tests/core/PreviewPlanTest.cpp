// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's plain rules: the file's name and bytes, and when an update navigates.
#include "core/PreviewPlan.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

TEST(PreviewPlan, PreviewFileNames)
{
    EXPECT_EQ(PreviewFilePath(QStringLiteral("Untitled:2"), QStringLiteral("2")),
              Folders::tempFolder() + QStringLiteral("/temp2.htm.tmp"));
    EXPECT_EQ(PreviewFilePath(QStringLiteral("/site/index.html"), QStringLiteral("1")),
              QStringLiteral("/site/index.html.tmp"));
}

TEST(PreviewPlan, FileHoldsTheHeaderTheTextAndTwoLineBreaks)
{
    const QString header = PreviewHeader(QStringLiteral("/site/a.html.tmp"));
    EXPECT_EQ(header, QStringLiteral("<!--Temporary File [/site/a.html.tmp] created by Tagsmith-->"));
    EXPECT_EQ(PreviewFileBytes(header, "<p>x</p>", Encoding::Utf8), header.toLatin1() + "\r\n<p>x</p>\r\n");
    EXPECT_EQ(PreviewFileBytes(header, QByteArray(), Encoding::Latin1), header.toLatin1() + "\r\n\r\n");
    // The header is in the document's encoding, as its text is.
    const QString caf = PreviewHeader(QStringLiteral("/caf\u00e9/a.html.tmp"));
    EXPECT_EQ(PreviewFileBytes(caf, "x", Encoding::Utf8), caf.toUtf8() + "\r\nx\r\n");
    EXPECT_EQ(PreviewFileBytes(caf, "x", Encoding::Latin1), caf.toLatin1() + "\r\nx\r\n");
}

TEST(PreviewPlan, NavigatesUnlessThePageStillShowsThisPreview)
{
    const QString header = PreviewHeader(QStringLiteral("/site/a.html.tmp"));
    const struct {
        const char *name;
        bool pending;
        QString firstNode;
        bool navigates;
    } cases[] = {
        {"the preview, nothing pending: reload", false, header, false},
        {"navigation pending (first update, after a save)", true, header, true},
        {"a page the user followed a link to", false, QStringLiteral("<!--other-->"), true},
        {"no first node to report", false, QString(), true},
        {"the header of another preview file", false, PreviewHeader(QStringLiteral("/b.html.tmp")), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewPlan::Navigates(c.pending, c.firstNode, header), c.navigates) << c.name;
}
