// SPDX-License-Identifier: GPL-3.0-or-later
// The Table dialog, driven by its control names.
#include "insert/MarkupFixture.h"

#include "insert/ColourList.h"
#include "insert/frmTable.h"
#include "platform/CommonDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace
{
QString Repeat(const QString &s, int times)
{
    return s.repeated(times);
}

// One row of the table that an untouched dialog inserts: three empty cells. The tests repeat it
// five times, for the five default rows.
const QString DefaultRow = "<tr>\r\n" + Repeat("\t<td></td>\r\n", 3) + "</tr>\r\n";

// The dialog is given the program and the main window but not the editor. What it inserts is read
// from editor, which openEditor() has made the active window. It is shown without exec(), so tests
// can look at it between clicks and read result() afterwards.
class TableDialogTest : public MarkupFixture
{
protected:
    void SetUp() override
    {
        MarkupFixture::SetUp();
        // The caption is a path because the browse test expects its start folder, /home/u/site/,
        // to come from it.
        editor = openEditor(QStringLiteral("/home/u/site/index.html"));
        dialog = std::make_unique<frmTable>(*program, &mainWindow());
        dialog->show();
        processEvents();
    }
    void TearDown() override
    {
        // The dialog refers to the program and has the main window as parent, so it must be gone
        // before the base fixture cleans up.
        dialog.reset();
        MarkupFixture::TearDown();
    }
    QLineEdit *box(const char *name) { return Child<QLineEdit>(dialog.get(), name); }
    QPushButton *button(const char *name) { return Child<QPushButton>(dialog.get(), name); }
    // In the inserted tag, list 0 becomes BGCOLOR and list 1 BORDERCOLOR.
    QComboBox *colour(int i) { return Child<QComboBox>(dialog.get(), QStringLiteral("cbocolor(%1)").arg(i)); }
    // Types into a number box as the user would: focus selects the whole value first.
    void type(const char *name, const QString &keys)
    {
        QLineEdit *b = box(name);
        b->setFocus(Qt::TabFocusReason);
        // Lets a selection that waits for the event loop happen before the first key, or the keys
        // would join the old value. A box that already has the focus gets no new focus event, so
        // typing twice running into the same box would add to the first number.
        processEvents();
        Keys::Type(b, keys);
    }
    void choose(int list, int item)
    {
        colour(list)->setCurrentIndex(item);
        // QComboBox does not emit activated() when code sets the index, so it is emitted by hand.
        // It comes second, so that whoever handles it finds the new entry already current.
        Q_EMIT colour(list)->activated(item);
    }
    QString inserted() { return editor->Text1->allText(); }

    frmNotePad *editor = nullptr;
    std::unique_ptr<frmTable> dialog;
};

TEST_F(TableDialogTest, OpensCollapsedWithDefaultsAndRowsSelected)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Insert Table"));
    EXPECT_EQ(button("cmdMode")->text(), QStringLiteral("Advanced >>"));
    EXPECT_FALSE(Child<QGroupBox>(dialog.get(), "fraAdvanced")->isVisible());
    EXPECT_EQ(box("txtRows")->selectedText(), QStringLiteral("5"));
    // One entry more than the lists of the New Page dialog, so the indexes differ: Navy is 16 here
    // and 15 there, Custom 17 and 16.
    EXPECT_EQ(colour(0)->count(), 18);
    EXPECT_EQ(colour(3)->itemText(17), QStringLiteral("Custom"));
    // Kept for comparison, since the height in pixels depends on font and style. Collapsing again
    // must give back exactly this value.
    const int collapsed = dialog->height();

    button("cmdMode")->click();
    EXPECT_EQ(button("cmdMode")->text(), QStringLiteral("<< Basic"));
    EXPECT_TRUE(Child<QGroupBox>(dialog.get(), "fraAdvanced")->isVisible());
    EXPECT_GT(dialog->height(), collapsed);
    button("cmdMode")->click();
    EXPECT_EQ(button("cmdMode")->text(), QStringLiteral("Advanced >>"));
    EXPECT_EQ(dialog->height(), collapsed);
}

TEST_F(TableDialogTest, DefaultsInsertTheDefaultTableAtTheCaret)
{
    editor->Text1->setAllBytes("ab[sel]cd");
    // The brackets are plain text here: the selection covers the five characters of "[sel]" from
    // offset 2. The table takes their place, and the caret ends right behind it, at 2 plus the
    // table's length.
    editor->Text1->setSelStart(2);
    editor->Text1->setSelLength(5);
    Keys::Click(box("txtRows"), Qt::Key_Return); // OK is the default button
    const QString table = "<table border=\"0\">\r\n" + Repeat(DefaultRow, 5) + "</table>\r\n";
    EXPECT_EQ(inserted(), "ab" + table + "cd");
    EXPECT_EQ(editor->Text1->selStart(), 2 + table.size());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// 999 by 999 cells of long contents would ask for gigabytes: the dialog says so, inserts nothing
// and stays open for a smaller table.
TEST_F(TableDialogTest, TableTooLargeIsRefusedBeforeItIsBuilt)
{
    editor->Text1->setAllBytes("kept");
    type("txtRows", QStringLiteral("999"));
    type("txtColumns", QStringLiteral("999"));
    // Three boxes together make the size: 999 by 999 is 998001 cells, and each would hold these 56
    // characters.
    box("txtContents")->setText(QString(56, QLatin1Char('x')));
    button("cmdOK")->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("The table is too large to insert."));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::OK);
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Exclamation);
    EXPECT_EQ(inserted(), QStringLiteral("kept"));
    EXPECT_TRUE(dialog->isVisible());

    type("txtRows", QStringLiteral("1"));
    type("txtColumns", QStringLiteral("1"));
    box("txtContents")->setText(QStringLiteral("x"));
    button("cmdOK")->click();
    // Still the one message from the first try, so the smaller table raised none. It goes in front
    // of "kept" because the caret was still at the start.
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(inserted(), QStringLiteral("<table border=\"0\">\r\n<tr>\r\n\t<td>x</td>\r\n</tr>\r\n</table>\r\nkept"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(TableDialogTest, NumberBoxesAreReadAsTyped)
{
    type("txtRows", QStringLiteral("1x"));
    type("txtColumns", QStringLiteral("-1"));
    type("txtBW", QStringLiteral("007"));
    type("txtCP", QStringLiteral("001"));
    box("txtCS")->clear();
    button("cmdOK")->click();
    // Rows "1x" and columns "-1" both count as 1, and border "007" as 7. Cell padding "001" counts
    // as 1, for which no attribute is written, while the emptied spacing box counts as 0 and is
    // written.
    EXPECT_EQ(inserted(),
              QStringLiteral("<table border=\"7\" cellspacing=\"0\">\r\n<tr>\r\n\t<td></td>\r\n</tr>\r\n</table>\r\n"));
}

TEST_F(TableDialogTest, UpperCaseExampleWithNavyAndCustomColour)
{
    // Set after SetUp() has built the dialog, so the case has to be read later than the dialog's
    // construction.
    SetTagCase(*store, CaseSetting::Upper);
    type("txtRows", "1");
    type("txtColumns", "1");
    type("txtBW", "1");
    type("txtCP", "4");
    type("txtCS", "0");
    Keys::Type(box("txtContents"), "x");
    button("cmdMode")->click();
    box("txtbgimage")->setText("bg.gif");
    choose(0, 16);
    EXPECT_EQ(colour(0)->currentText(), QStringLiteral("Navy"));
    // Queued before choose(1, 17), because choosing Custom opens the picker and the test goes on
    // only when that has closed.
    WhenShown("frmColor", [](QWidget *picker) {
        QLineEdit *hex = Child<QLineEdit>(picker, "txtHex");
        hex->selectAll();
        Keys::Type(hex, "ff8000");
        Child<QPushButton>(picker, "cmdOK")->click();
    });
    choose(1, 17);
    // The list shows the picked colour in upper case without a "#". The tag below gets it in lower
    // case.
    EXPECT_EQ(colour(1)->currentText(), QStringLiteral("FF8000"));
    button("cmdMode")->click(); // collapsed again: the colours still count
    button("cmdOK")->click();
    // The double spaces before BGCOLOR and BORDERCOLOR belong to the expected text, which is
    // compared character by character.
    EXPECT_EQ(
        inserted(),
        QStringLiteral("<TABLE BORDER=\"1\" CELLPADDING=\"4\" CELLSPACING=\"0\" BACKGROUND=\"bg.gif\"  "
                       "BGCOLOR=\"navy\"  BORDERCOLOR=\"ff8000\">\r\n<TR>\r\n\t<TD>x</TD>\r\n</TR>\r\n</TABLE>\r\n"));
}

TEST_F(TableDialogTest, BrowseStartsInTheDocumentFolderAndTakesTheAddressFromThere)
{
    prompts.files.append(QStringLiteral("/home/u/site/img/bg #1.gif"));
    button("cmdBrowse")->click();
    // The space becomes %20 and the "#" %23, since a bare "#" in an address would begin a
    // fragment. The slash stays as the separator.
    EXPECT_EQ(box("txtbgimage")->text(), QStringLiteral("img/bg%20%231.gif"));
    button("cmdBrowse")->click(); // cancelled: the last file chosen comes back
    EXPECT_EQ(box("txtbgimage")->text(), QStringLiteral("img/bg%20%231.gif"));
    prompts.files.append(QStringLiteral("/home/u/site/bg.gif"));
    button("cmdBrowse")->click();
    EXPECT_EQ(box("txtbgimage")->text(), QStringLiteral("bg.gif"));
    ASSERT_EQ(prompts.asked.size(), 3);
    EXPECT_EQ(prompts.asked[0].folder, QStringLiteral("/home/u/site/"));
    EXPECT_EQ(prompts.asked[0].filter, ImageFileFilter());
}

// An untitled page's addresses resolve against the default folder, as its preview resolves them.
TEST_F(MarkupFixture, TableBrowseOfAnUntitledPageIsRelativeToTheDefaultFolder)
{
    openEditor(QStringLiteral("Untitled:1"));
    const QString folder = store->defaultDirectory();
    // This dialog is never shown, as click() works on a hidden button too. Being a local, it is
    // destroyed before the fixture's TearDown().
    frmTable dialog(*program, &mainWindow());
    prompts.files.append(folder + QStringLiteral("/pictures/bg.gif"));
    Child<QPushButton>(&dialog, "cmdBrowse")->click();
    EXPECT_EQ(Child<QLineEdit>(&dialog, "txtbgimage")->text(), QStringLiteral("pictures/bg.gif"));
}

TEST_F(TableDialogTest, CancelAndEscapeInsertNothing)
{
    // A plain QDialog closes on Escape, but this one must stay open. Only the Cancel click below
    // ends it.
    Keys::Click(box("txtRows"), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    button("cmdCancel")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(inserted(), QString());
}
} // namespace

namespace
{
TEST_F(MarkupFixture, TableMenuItemAndToolbarButtonOpenTheDialogModally)
{
    frmNotePad *editor = openEditor();
    const QString table = "<table border=\"0\">\r\n" + Repeat(DefaultRow, 5) + "</table>\r\n";
    const std::function<void()> openers[] = {
        [editor] { editor->action(QStringLiteral("mnuInsertTable"))->trigger(); },
        [this] { mainWindow().toolbarButton(17)->trigger(); },
    };
    QString expected;
    for (const auto &open : openers) {
        // WhenShown() acts once, so it is armed again on each pass, and before open(), which
        // returns only after the dialog has closed.
        WhenShown("frmTable", [](QWidget *d) {
            EXPECT_TRUE(d->isModal());
            Child<QPushButton>(d, "cmdOK")->click();
        });
        open();
        // The text is not cleared between passes. The caret ends behind the first table, so the
        // second one follows it directly.
        expected += table;
        EXPECT_EQ(editor->Text1->allText(), expected);
    }
}
} // namespace
