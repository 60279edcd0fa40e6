// SPDX-License-Identifier: GPL-3.0-or-later
// The JSP fragments: every one character for character, with its caret or selection.
#include "core/generate/JspFragments.h"
#include "core/JspCases.h"

#include <gtest/gtest.h>

namespace
{
// Draws the placement into the text, so that one comparison checks text, caret and selection: ^ is
// a bare caret, « and » enclose a selection.
QString PlacementPicture(const JspPlacement &p)
{
    QString text = p.text;
    if (p.selected == 0)
        return text.insert(p.caret, QLatin1Char('^'));
    // The closing mark goes in first, since the opening one would shift the end of the selection
    // by one.
    return text.insert(p.caret + p.selected, QChar(0xBB)).insert(p.caret, QChar(0xAB));
}

class JspFragment_ : public ::testing::TestWithParam<JspCase>
{
};

// GoogleTest takes letters, digits and underscores in a test name and wants it unique, which binds
// the items too.
std::string CaseName(const ::testing::TestParamInfo<JspCase> &info)
{
    return info.param.item;
}
} // namespace

TEST_P(JspFragment_, PlacesTextAndCaretWithAndWithoutSelection)
{
    const JspFragment *fragment = JspFragmentFor(QLatin1String(GetParam().item));
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(PlacementPicture(PlaceJspFragment(*fragment, QString())), Expected(GetParam(), QString()));
    EXPECT_EQ(PlacementPicture(PlaceJspFragment(*fragment, QStringLiteral("x"))),
              Expected(GetParam(), QStringLiteral("x")));
}
INSTANTIATE_TEST_SUITE_P(Jsp, JspFragment_, ::testing::ValuesIn(JspCases), CaseName);
