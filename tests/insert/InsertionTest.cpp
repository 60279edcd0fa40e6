// SPDX-License-Identifier: GPL-3.0-or-later
// The insertion step and the HTML menu's direct insertions, in the tag case of the settings.
#include "insert/MarkupFixture.h"

#include "insert/Insertion.h"

namespace
{
using Case = CaseSetting;

// One insertion with its setting, starting text and expected result. The bracket and bar marks are
// stripped before the text is used, so they must not occur in the real text of a case.
struct InsertCase {
    const char *name;
    Case tagCase;
    void (*command)(TextBox *, TagCase);
    QString before; // the text, with [ and ] marking the selection
    QString after;  // the expected text, with | marking the caret
};

// GoogleTest calls this to describe a parameter, so a failing case is listed by its name instead
// of as raw bytes.
void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << c.name;
}

class InsertionTest : public ProgramFixture, public ::testing::WithParamInterface<InsertCase>
{
};

TEST_P(InsertionTest, InsertsAndPlacesTheCaret)
{
    const InsertCase &c = GetParam();
    // The setting is written to the store and read back through tagCase() below, so the case
    // without a setting also covers the default, which is lower case.
    SetTagCase(*store, c.tagCase);
    TextBox box;
    const int start = int(c.before.indexOf(QLatin1Char('[')));
    // Taking out the opening bracket shifts everything behind it by one, hence the minus 1. For
    // "go [Home] now" the brackets are at 3 and 8, so the selection runs from 3 to 7 and covers
    // the four letters of Home.
    const int end = int(c.before.indexOf(QLatin1Char(']'))) - 1;
    box.setAllBytes(QString(c.before).remove(QLatin1Char('[')).remove(QLatin1Char(']')).toLatin1());
    box.setSelStart(start);
    box.setSelLength(end - start);

    c.command(&box, store->tagCase());

    EXPECT_EQ(box.allText(), QString(c.after).remove(QLatin1Char('|')));
    // Nothing is removed ahead of the bar, so its index is the caret position itself: 12 for the
    // wrapped Home link, inside the empty quotes.
    EXPECT_EQ(box.selStart(), c.after.indexOf(QLatin1Char('|')));
    EXPECT_EQ(box.selLength(), 0);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Commands, InsertionTest,
    ::testing::Values(
        InsertCase{"LinkEmpty", Case::Lower, InsertHyperlink, "ab[]cd", "ab<a href=\"|\"></a>cd"},
        InsertCase{"LinkNoSetting", Case::Absent, InsertHyperlink, "[]", "<a href=\"|\"></a>"},
        InsertCase{"LinkWrapsHome", Case::Lower, InsertHyperlink, "go [Home] now", "go <a href=\"|\">Home</a> now"},
        InsertCase{"LinkUpperKeepsSelection", Case::Upper, InsertHyperlink, "[Home]", "<A HREF=\"|\">Home</A>"},
        InsertCase{"LinkWrapsLines", Case::Upper, InsertHyperlink, "x[a\r\nb]", "x<A HREF=\"|\">a\r\nb</A>"},
        InsertCase{"ImageReplacesSelection", Case::Lower, InsertImage, "1[old]2", "1<img src=\"|\">2"},
        InsertCase{"ImageUpper", Case::Upper, InsertImage, "[]", "<IMG SRC=\"|\">"},
        InsertCase{"IncludeLower", Case::Lower, InsertServerSideInclude, "a[]", "a<!--#include file=\"|\" -->"},
        InsertCase{"IncludeUpper", Case::Upper, InsertServerSideInclude, "[x]y", "<!--#INCLUDE FILE=\"|\" -->y"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MarkupFixture, MenuItemsAndToolbarButtonsInsert)
{
    frmNotePad *editor = openEditor();
    const struct {
        QString menuItem; // or empty
        int button;       // toolbar button, when no menu item
        QString expected; // | marks the caret
    } cases[] = {
        {"mnuInsertLink", 0, "<a href=\"|\"></a>"},
        {"mnuInsertImage", 0, "<img src=\"|\">"},
        {"mnuInsertSSI", 0, "<!--#include file=\"|\" -->"},
        {"", 15, "<a href=\"|\"></a>"},
        {"", 16, "<img src=\"|\">"},
    };
    for (const auto &c : cases) {
        // All cases share one editor, so it is emptied before each insertion.
        editor->Text1->setAllBytes(QByteArray());
        if (c.menuItem.isEmpty())
            mainWindow().toolbarButton(c.button)->trigger();
        else
            editor->action(c.menuItem)->trigger();
        EXPECT_EQ(editor->Text1->allText(), QString(c.expected).remove(QLatin1Char('|')))
            << c.menuItem.toStdString() << c.button;
        EXPECT_EQ(editor->Text1->selStart(), c.expected.indexOf(QLatin1Char('|')));
    }
}

TEST_F(ProgramFixture, ActiveDocumentFolderFollowsTheActiveWindow)
{
    // With no editor window open there is no active document, and the folder is empty.
    EXPECT_EQ(ActiveDocumentFolder(*program), QString());
    frmMDI &mdi = mainWindow();
    frmNotePad *w = mdi.createEditor(program->documents.AllocateDocumentSlot());
    w->setCaption(QStringLiteral("Untitled:1"));
    w->show();
    mdi.activateEditor(w);
    // A caption without a path, as an unsaved document has, also gives an empty folder.
    EXPECT_EQ(ActiveDocumentFolder(*program), QString());
    w->setCaption(QStringLiteral("/home/u/site/index.html"));
    // The folder is taken from the caption up to and including the last slash, so "index.html" is
    // dropped and the slash stays.
    EXPECT_EQ(ActiveDocumentFolder(*program), QStringLiteral("/home/u/site/"));
}

} // namespace
