// SPDX-License-Identifier: GPL-3.0-or-later
// The New Page skeleton as plain values in, text out, in both tag cases.
#include "core/generate/PageMarkup.h"
#include "core/html/TagCase.h"

#include <gtest/gtest.h>

namespace
{
// The end of a lower-case page without body attributes. Cases in upper case or with attributes
// spell out their whole text instead.
const QString Tail = "</head>\r\n\r\n<body>\r\n\r\n</body>\r\n\r\n</html>";

// The values put in, the tag case and the exact page expected, line ends included.
struct PageCase {
    const char *name;
    TagCase tagCase;
    PageValues values;
    QString expected;
};

// Takes the sound next to its loop settings, while PageValues wants the background second. The
// reordering happens here, so the cases must follow this order and not that of the struct.
PageValues Page(QString title, QString sound, bool loopForever, int loop, QString background,
                QList<ColourAttribute> colours)
{
    return PageValues{title, background, sound, loopForever, loop, colours};
}

// Each name brings its leading space, equals sign and opening quote. BGCOLOR has no value and must
// not appear in the page at all.
const QList<ColourAttribute> TextNavy = {{" BGCOLOR=\"", {}}, {" TEXT=\"", "navy"}};

// GoogleTest finds this by the argument's namespace and uses it to print the parameter; otherwise
// a failure would show the raw bytes of the struct.
void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

class PageMarkupTest : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(PageMarkupTest, BuildsThePage)
{
    // The caret is measured from the end because what follows the empty body line has the same
    // length whatever the title, sound or colours are.
    const QString page = PageMarkup(GetParam().values, GetParam().tagCase);
    EXPECT_EQ(page, GetParam().expected);
    // The caret's place is the start of the empty line inside the body.
    EXPECT_TRUE(page.mid(page.size() - PageCaretFromEnd).startsWith(QStringLiteral("\r\n</")));
    EXPECT_TRUE(page.left(page.size() - PageCaretFromEnd).endsWith(QStringLiteral(">\r\n")));
}

// Tag case changes tags and attribute names but leaves values alone: "Tune.MID" keeps its capitals
// in a lower-case page. Colours are written as given, so "ff8000" gets no "#". An infinite loop
// wins over the count of 1 beside it, and a count of 0 is still written.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageMarkupTest,
    ::testing::Values(
        PageCase{"Defaults11Lines", TagCase::Lower, PageValues{}, "<html>\r\n\r\n<head>\r\n<title></title>\r\n" + Tail},
        PageCase{"UpperExample12Lines", TagCase::Upper, Page("My Page", "tune.mid", true, 1, "bg.gif", TextNavy),
                 "<HTML>\r\n\r\n<HEAD>\r\n<TITLE>My Page</TITLE>\r\n<BGSOUND SRC=\"tune.mid\" LOOP=\"infinite\">\r\n"
                 "</HEAD>\r\n\r\n<BODY BACKGROUND=\"bg.gif\" TEXT=\"navy\">\r\n\r\n</BODY>\r\n\r\n</HTML>"},
        PageCase{"LoopCount", TagCase::Lower, Page("T", "Tune.MID", false, 3, "", {}),
                 "<html>\r\n\r\n<head>\r\n<title>T</title>\r\n<bgsound src=\"Tune.MID\" loop=\"3\">\r\n" + Tail},
        PageCase{"EmptyLoopBox", TagCase::Lower, Page("", "a.wav", false, 0, "", {}),
                 "<html>\r\n\r\n<head>\r\n<title></title>\r\n<bgsound src=\"a.wav\" loop=\"0\">\r\n" + Tail},
        PageCase{"AllColours", TagCase::Lower,
                 Page("", "", false, 1, "",
                      {{" BGCOLOR=\"", "black"},
                       {" TEXT=\"", "#00ff00"},
                       {" LINK=\"", "custom"},
                       {" VLINK=\"", "ff8000"},
                       {" ALINK=\"", "lime"}}),
                 "<html>\r\n\r\n<head>\r\n<title></title>\r\n</head>\r\n\r\n<body bgcolor=\"black\" text=\"#00ff00\" "
                 "link=\"custom\" vlink=\"ff8000\" alink=\"lime\">\r\n\r\n</body>\r\n\r\n</html>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageMarkupLines, ElevenOrTwelve)
{
    // Counted on the generated text, not on the cases above.
    EXPECT_EQ(PageMarkup(PageValues{}, TagCase::Lower).split("\r\n").size(), 11);
    // The twelfth line is the bgsound tag, written only when a sound is given.
    EXPECT_EQ(PageMarkup(Page("x", "s.au", false, 1, "", {}), TagCase::Upper).split("\r\n").size(), 12);
}
} // namespace
