// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that decide by a document's caption.
#include "core/files/DocumentName.h"

#include <gtest/gtest.h>

// Checks what is read from a caption alone: its folder, whether it has a path, and the kind of
// document. The captions are plain strings, and none of these files has to exist.
TEST(CaptionFolder, TakesTheFolderUpToTheLastSlash)
{
    // Folders keep their closing slash. A caption without a slash before its last character gives
    // an empty folder.
    const struct {
        QString caption, folder;
    } cases[] = {
        {"/site/pages/index.html", "/site/pages/"},
        {"/a/b.htm", "/a/"},
        {"Untitled:3", ""},
        {"/a/b/", "/a/"}, // the last character does not count
        {"/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CaptionFolder(c.caption), c.folder) << c.caption.toStdString();
}

TEST(DocumentName, UntitledCaptionsHaveNoPath)
{
    EXPECT_EQ(UntitledCaption(3), QStringLiteral("Untitled:3"));
    EXPECT_FALSE(CaptionHasPath(UntitledCaption(12)));
    EXPECT_TRUE(CaptionHasPath(QStringLiteral("/site/index.html")));
    // A file without extension in folders without dots counts as untitled.
    EXPECT_FALSE(CaptionHasPath(QStringLiteral("/site/README")));
}

// Endings are compared whole and without regard to case, and Page is the fallback: ".json" is no
// Script although it begins like ".js", and "css.d" is only a folder's name.
TEST(DocumentName, KindFollowsTheEnding)
{
    const struct {
        const char *caption;
        DocumentKind kind;
    } cases[] = {
        {"/site/style.css", DocumentKind::StyleSheet}, {"/site/STYLE.CSS", DocumentKind::StyleSheet},
        {"/site/app.js", DocumentKind::Script},        {"/site/page.html", DocumentKind::Page},
        {"/site/page.jsp", DocumentKind::Page},        {"/site/css.d/page.htm", DocumentKind::Page},
        {"/site/notes.json", DocumentKind::Page},      {"Untitled:3", DocumentKind::Page},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentKindOf(QString::fromUtf8(c.caption)), c.kind) << c.caption;
}
