// SPDX-License-Identifier: GPL-3.0-or-later
// The address a browsed file is written as: relative to the page's folder, escaped as a URL path.
#include "core/generate/LinkPath.h"

#include <gtest/gtest.h>

TEST(RelativeLink, FromThePagesFolderToTheFile)
{
    // The leading folders that both paths share drop out, and each folder left in the base becomes
    // one "../": from /site/pages/old/ to /site/a.gif that is two. Folders are compared whole and
    // by letter case, so /Site and /site share nothing but the root. The last part of the file's
    // path is its name and is not matched against the base.
    const struct {
        const char *name;
        // A percent sign is escaped like any other special character, so a file really named
        // a%20b.gif becomes a%2520b.gif and decodes back to its own name. Escaping & keeps HTML
        // from reading "&copy" in a&copy.gif as a character entity. The literals hold non-ASCII
        // characters and become QStrings as UTF-8, so this source must stay in UTF-8.
        QString file, base, link;
    } cases[] = {
        {"Beside", "/site/chime.wav", "/site/", "chime.wav"},
        {"BesideBaseWithoutSlash", "/site/chime.wav", "/site", "chime.wav"},
        {"Below", "/site/media/chime.wav", "/site/", "media/chime.wav"},
        {"TwoBelow", "/site/media/sounds/chime.wav", "/site", "media/sounds/chime.wav"},
        {"BesideTheFolder", "/site/img/a.gif", "/site/pages/", "../img/a.gif"},
        {"TwoUp", "/site/a.gif", "/site/pages/old/", "../../a.gif"},
        {"OnlyRootShared", "/srv/www/a.gif", "/home/ann/site/", "../../../srv/www/a.gif"},
        {"BaseIsRoot", "/a.gif", "/", "a.gif"},
        {"FolderNamedLikeTheFile", "/site/a/a", "/site/a/", "a"},
        {"LetterCaseCounts", "/Site/a.gif", "/site/", "../Site/a.gif"},
        {"DotsInTheChosenPathResolved", "/site/pages/../img/./a.gif", "/site/pages/", "../img/a.gif"},
        {"NoBaseGivesTheAbsolutePath", "/home/ann/my file.wav", "", "/home/ann/my%20file.wav"},
        {"Space", "/site/my chime.wav", "/site/", "my%20chime.wav"},
        {"Hash", "/site/#1.wav", "/site/", "%231.wav"},
        {"Percent", "/site/100%.gif", "/site/", "100%25.gif"},
        {"PercentThatLooksEscaped", "/site/a%20b.gif", "/site/", "a%2520b.gif"},
        {"Question", "/site/why?.gif", "/site/", "why%3F.gif"},
        {"QuotesAndAngles", "/site/\"a\"<'b'>.gif", "/site/", "%22a%22%3C%27b%27%3E.gif"},
        {"Ampersand", "/site/a&copy.gif", "/site/", "a%26copy.gif"},
        {"Backslash", "/site/a\\b.gif", "/site/", "a%5Cb.gif"},
        {"ControlCharacters", "/site/a\tb\x7f.gif", "/site/", "a%09b%7F.gif"},
        {"EscapedInFoldersToo", "/site/my media/#1/a.wav", "/site/", "my%20media/%231/a.wav"},
        {"NonAsciiKept", "/site/médias/été €.wav", "/site/", "médias/été%20€.wav"},
        {"NonBmpKept", "/site/\U0001F600.gif", "/site/", "\U0001F600.gif"},
        {"SafePunctuationKept", "/site/a-b_c.d~e(1)+f=g;h,i!j$k*l@m:n.gif", "/site/",
         "a-b_c.d~e(1)+f=g;h,i!j$k*l@m:n.gif"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RelativeLink(c.file, c.base), c.link) << c.name;
}
