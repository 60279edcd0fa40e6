// SPDX-License-Identifier: GPL-3.0-or-later
// The colour rules: the items of the colour choice lists.
#include "core/generate/ColourRules.h"

#include <gtest/gtest.h>

// Checks the items a colour list offers and the text put in at the caret for a chosen colour. The
// list tests work on plain string lists. The caret tests pass the bytes before the caret, from
// which ColourAtCaret decides between bare digits and digits with a hash; CaretInCss answers the
// underlying question of whether those bytes end inside CSS.
TEST(ColourListItems, FollowTheBaseOrder)
{
    const QStringList table = ColourListItems(QStringLiteral("(Default)"));
    // 18 is the default entry, the 16 base names and "Custom" at the end.
    EXPECT_EQ(table.size(), 18);
    EXPECT_EQ(table.mid(1, 16), BaseColourNames());
    EXPECT_EQ(table.last(), QStringLiteral("Custom"));
    // When the default entry itself names a base colour, the plain name is dropped so that White
    // is not offered twice: 1 + 15 + 1 = 17, and Black moves up to index 1.
    const QStringList page = ColourListItems(QStringLiteral("White (Default)"));
    EXPECT_EQ(page.size(), 17);
    EXPECT_EQ(page[0], QStringLiteral("White (Default)"));
    EXPECT_FALSE(page.contains(QStringLiteral("White")));
    EXPECT_EQ(page[1], QStringLiteral("Black"));
    EXPECT_EQ(page[16], QStringLiteral("Custom"));
}

// Where the colour goes: "^" is the caret, the text before it is what the rule reads.
TEST(ColourAtCaret, DigitsInHtmlHashWhereCssReadsThem)
{
    // Two things suppress the hash inside CSS: one already typed before the caret, and an unquoted
    // style attribute whose value has not begun. With styleSheet true the text counts as CSS from
    // its first byte, with no style element needed.
    const struct {
        const char *name;
        const char *picture;
        bool styleSheet;
        const char *inserted;
    } cases[] = {
        {"EmptyPage", "^", false, "FF8000"},
        {"HtmlAttribute", "<font color=\"^\">", false, "FF8000"},
        {"UnquotedHtmlAttribute", "<body bgcolor=^", false, "FF8000"},
        {"Text", "<p>Red is ^", false, "FF8000"},
        {"StyleAttribute", "<p style=\"color: ^\">", false, "#FF8000"},
        {"StyleAttributeSingleQuotes", "<p style='color:^", false, "#FF8000"},
        {"StyleAttributeUpperCaseSpaced", "<P STYLE = \"color: ^", false, "#FF8000"},
        {"StyleAttributeUnquoted", "<p style=color:^", false, "#FF8000"},
        {"StyleValueNotBegun", "<a href=\"x\" style=^", false, "FF8000"},
        {"AttributeAfterStyle", "<p style=\"color: red\" title=\"^", false, "FF8000"},
        {"AfterTheTagWithStyle", "<p style=\"x\">text ^", false, "FF8000"},
        {"AttributeNamedLikeStyle", "<p data-style=\"^", false, "FF8000"},
        {"QuotedGreaterThanBeforeStyle", "<p title=\"a>b\" style=\"color:^", false, "#FF8000"},
        {"StyleElement", "<style>\r\nbody { color: ^", false, "#FF8000"},
        {"StyleElementWithAttributes", "<style type=\"text/css\">p{color:^", false, "#FF8000"},
        {"StyleElementWithChildCombinator", "<style>div > p { color: ^", false, "#FF8000"},
        {"AfterStyleElement", "<STYLE>p{}</STYLE><p>^", false, "FF8000"},
        {"HashAlreadyTyped", "<style>p { color: #^", false, "FF8000"},
        {"HashInHtmlAttributeKept", "<font color=\"#^", false, "FF8000"},
        {"StyleInComment", "<!-- <style> -->\r\n<p>^", false, "FF8000"},
        {"StyleInScript", "<script>var s = \"<style>\";</script><p>^", false, "FF8000"},
        {"InScript", "<script>document.write('<p style=\"color:^", false, "FF8000"},
        {"StyleSheetDocument", "body { color: ^", true, "#FF8000"},
        {"StyleSheetDocumentHashTyped", "body { color: #^", true, "FF8000"},
    };
    for (const auto &c : cases) {
        const QByteArray picture(c.picture);
        // The caret mark and what follows it are cut off, so a closing quote or bracket after the
        // caret cannot influence the result. Each picture therefore needs its "^".
        const QByteArray before = picture.left(picture.indexOf('^'));
        EXPECT_EQ(ColourAtCaret(QStringLiteral("FF8000"), before, c.styleSheet), QLatin1String(c.inserted)) << c.name;
    }
}

// The rule reads a bounded stretch before the caret: a style element that began further back than
// that is not seen, one within it is.
TEST(ColourAtCaret, ReadsOnlyTheReachBeforeTheCaret)
{
    const QByteArray open = "<style>p { color: ";
    // Padded to exactly ColourContextReach bytes, so the "<" of the style tag is the first byte
    // still read. The opening text has 18 bytes; the spaces fill the rest.
    const QByteArray within = open + QByteArray(ColourContextReach - open.size(), ' ');
    EXPECT_TRUE(CaretInCss(within));
    // One more space pushes that "<" out of reach, and the remaining "style>" no longer opens an
    // element.
    EXPECT_FALSE(CaretInCss(within + ' '));
    EXPECT_EQ(ColourAtCaret(QStringLiteral("000000"), within + ' ', false), QStringLiteral("000000"));
}
