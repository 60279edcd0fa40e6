// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of file kinds: what each place that asks learns of a name's ending.
#include "core/files/FileKinds.h"

#include <gtest/gtest.h>

namespace
{
struct Case {
    const char *name;
    bool page, checked, includable, servedAsHtml, image, styleSheet, script;
};

const Case Cases[] = {
    // name                page   checked includable servedAsHtml image  styleSheet script
    {"index.html", true, true, true, false, false, false, false},
    {"INDEX.HTM", true, true, true, false, false, false, false},
    {"/site/a.b/page.shtml", true, true, true, true, false, false, false},
    {"news.stm", true, true, true, true, false, false, false},
    {"part.JSPF", true, true, true, true, false, false, false},
    {"old.asp", true, true, true, true, false, false, false},
    {"old.php", true, true, true, true, false, false, false},
    {"old.phtml", true, true, true, true, false, false, false},
    {"strict.xhtml", true, true, true, false, false, false, false},
    {"footer.inc", false, false, true, false, false, false, false},
    {"header.SSI", false, false, true, false, false, false, false},
    // Other types an include never reads, whatever a server would make of them.
    {"data.json", false, false, false, false, false, false, false},
    {"notes.txt", false, false, true, false, false, false, false},
    {"site.CSS", false, false, true, false, false, true, false},
    {"menu.js", false, false, true, false, false, false, true},
    {"logo.PNG", false, false, false, false, true, false, false},
    {"photo.jpeg", false, false, false, false, true, false, false},
    // No ending at all: checked as a page (an untitled document's empty name too), read by no include.
    {"README", false, true, false, false, false, false, false},
    {"", false, true, false, false, false, false, false},
    // A leading dot begins no ending; a dot in a folder's name is no file's ending.
    {".htaccess", false, false, false, false, false, false, false},
    {"/home/u/.config/id_rsa", false, true, false, false, false, false, false},
    {"archive.tar.gz", false, false, false, false, false, false, false},
    {"page.html.tmp", false, false, false, false, false, false, false},
};
} // namespace

TEST(FileKinds, EachPlaceLearnsTheSameOfAnEnding)
{
    for (const Case &c : Cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPageFile(name), c.page);
        EXPECT_EQ(IsCheckedFile(name), c.checked);
        EXPECT_EQ(IsIncludableFile(name), c.includable);
        EXPECT_EQ(IsServedAsHtml(name), c.servedAsHtml);
        EXPECT_EQ(IsImageFile(name), c.image);
        EXPECT_EQ(IsStyleSheetFile(name), c.styleSheet);
        EXPECT_EQ(IsScriptFile(name), c.script);
    }
}

TEST(FileKinds, OpenDialogOffersTheClassicWebPageTypes)
{
    EXPECT_EQ(OpenDialogFilter(), QStringLiteral("Web Page Files (*.htm *.html *.asp *.jsp *.shtml *.phtml);;"
                                                 "All Files (*);;Style Sheets (*.css);;Scripts (*.js)"));
}
