// SPDX-License-Identifier: GPL-3.0-or-later
// The Find and Replace dialogs driven by their controls, as the user drives them: what they show
// when opened, what each button hands over to the search state, and the change-over between them.
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "search/SearchDialog.h"
#include "search/frmFind.h"
#include "search/frmReplace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Runs each test on a fresh document holding "cat dog cat", so matches are expected at 0, 4 and 8
// unless a test changes the text. A menu action or toolbar button opens a dialog, the test fills
// its controls by object name, and a button press passes the entries to program->search and on to
// the editor's selection. Both dialogs share the one program->searchDialog slot, so the helpers
// look the current dialog up afresh on each call. Pointers to controls should not be kept across a
// close or a change-over.
class SearchDialogs : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
        editor = openDocument("cat dog cat");
    }

    frmNotePad *openDocument(const QByteArray &text)
    {
        NewDocument(*program);
        frmNotePad *w = active();
        // ASSERT_NE cannot be used here, because it returns without a value and this function
        // returns a pointer.
        EXPECT_NE(w, nullptr);
        w->Text1->setAllBytes(text);
        w->Text1->setSelStart(0);
        return w;
    }

    SearchDialog *dialog() const { return qobject_cast<SearchDialog *>(program->searchDialog.data()); }
    // Gives null both when no dialog is open and when the open one has no such control of that
    // type.
    template <class T = QWidget> T *control(const char *name) const
    {
        return dialog() ? dialog()->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // A failed ASSERT leaves only this helper and the calling test goes on, so the control's name
    // is added to the message. Events are processed afterwards so that a dialog closed by the
    // click is gone before the next check.
    void click(const char *name)
    {
        QPushButton *button = control<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        processEvents();
    }
    void menu(const char *name)
    {
        QAction *a = active()->action(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        processEvents();
    }
    void select(int start, int length)
    {
        editor->Text1->setSelStart(start);
        editor->Text1->setSelLength(length);
    }
    int openDialogs() const
    {
        // Counts real windows instead of trusting program->searchDialog, which would not show an
        // old dialog left on screen after a change-over.
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<SearchDialog *>(w) && w->isVisible())
                ++n;
        return n;
    }

    frmNotePad *editor = nullptr;
};

struct ControlCase {
    SearchDialogKind kind;
    const char *name;
    const char *caption;
    bool enabledEmpty; // enabled while the query box is empty
};

TEST_F(SearchDialogs, ControlsCarryTheirNamesCaptionsAndInitialStates)
{
    const ControlCase cases[] = {
        {SearchDialogKind::Find, "Label1", "Fi&nd What:", true},
        {SearchDialogKind::Find, "chkCase", "Match &Case", true},
        {SearchDialogKind::Find, "chkWhole", "Find &Whole Word Only", true},
        {SearchDialogKind::Find, "cmdFind", "&Find Next", false},
        {SearchDialogKind::Find, "cmdCancel", "Cancel", true},
        {SearchDialogKind::Find, "cmdReplace", "&Replace...", true},
        {SearchDialogKind::Replace, "Label1", "&Find What:", true},
        {SearchDialogKind::Replace, "Label2", "Replace &With:", true},
        {SearchDialogKind::Replace, "chkCase", "Match &Case", true},
        {SearchDialogKind::Replace, "chkWhole", "Find &Whole Word Only", true},
        {SearchDialogKind::Replace, "cmdFind", "Find &Next", false},
        {SearchDialogKind::Replace, "cmdReplace", "&Replace", false},
        {SearchDialogKind::Replace, "cmdCancel", "Cancel", true},
        {SearchDialogKind::Replace, "cmdF", "F&ind...", true},
    };
    for (const ControlCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Shown again for every case, so the row where the kind turns from Find to Replace also
        // tests the switch with a dialog already open.
        ShowSearchDialog(*program, c.kind);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->objectName(), c.kind == SearchDialogKind::Find ? "frmFind" : "frmReplace");
        EXPECT_EQ(dialog()->windowTitle(), c.kind == SearchDialogKind::Find ? "Find" : "Replace");
        EXPECT_FALSE(dialog()->isModal());
        EXPECT_EQ(dialog()->parentWidget(), mdi.get());
        QWidget *w = control(c.name);
        ASSERT_NE(w, nullptr);
        // Whatever is not a label in the table is a push button or a check box, which makes the
        // static cast below valid.
        if (auto *label = qobject_cast<QLabel *>(w))
            EXPECT_EQ(label->text(), c.caption);
        else
            EXPECT_EQ(static_cast<QAbstractButton *>(w)->text(), c.caption);
        // The query is empty here because nothing is selected and nothing has been searched for
        // yet.
        EXPECT_EQ(w->isEnabled(), c.enabledEmpty);
        if (auto *box = qobject_cast<QCheckBox *>(w)) {
            EXPECT_FALSE(box->isChecked());
        }
    }
    // The last case leaves the Replace dialog open, so these checks are about that one; txtReplace
    // is looked up there.
    EXPECT_TRUE(control<QPushButton>("cmdFind")->isDefault());
    EXPECT_TRUE(control<QLineEdit>("txtquery")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("txtReplace")->text().isEmpty());
}

TEST_F(SearchDialogs, OpeningFillsTheQueryFromTheSelectionOrTheLastSearchText)
{
    menu("mnuSearchFind");
    EXPECT_EQ(control<QLineEdit>("txtquery")->text(), "");
    EXPECT_FALSE(control<QPushButton>("cmdFind")->isEnabled());

    select(4, 3);
    // The Find dialog is still open from the first step, so this also checks that asking again
    // refills the query without adding a second window.
    menu("mnuSearchFind");
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_EQ(control<QLineEdit>("txtquery")->text(), "dog");
    EXPECT_TRUE(control<QPushButton>("cmdFind")->isEnabled());

    program->search.FindText = QStringLiteral("cat");
    // With the selection gone, the query must come from FindText, "cat", and not keep the "dog"
    // shown before.
    select(0, 0);
    menu("mnuSearchReplace");
    EXPECT_EQ(dialog()->kind(), SearchDialogKind::Replace);
    EXPECT_EQ(control<QLineEdit>("txtquery")->text(), "cat");
    EXPECT_TRUE(control<QPushButton>("cmdReplace")->isEnabled());
    EXPECT_EQ(openDialogs(), 1);
}

TEST_F(SearchDialogs, FindNextKeyOpensFindWithoutSearchTextAndSearchesWithOne)
{
    menu("mnuSearchFindNext");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->kind(), SearchDialogKind::Find);
    EXPECT_EQ(active()->action(QStringLiteral("mnuSearchFindNext"))->shortcut(), QKeySequence(Qt::Key_F3));

    control<QLineEdit>("txtquery")->setText(QStringLiteral("cat"));
    click("cmdFind");
    EXPECT_EQ(program->search.FindText, "cat");
    // The caret stood at 0, so a first search also takes a match that begins right at the caret.
    EXPECT_EQ(editor->Text1->selStart(), 0);
    EXPECT_EQ(editor->Text1->selLength(), 3);
    click("cmdCancel");
    EXPECT_EQ(dialog(), nullptr);

    // With search text stored, the same menu item searches without a dialog and moves on from the
    // match at 0 to the one at 8.
    menu("mnuSearchFindNext");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(editor->Text1->selStart(), 8);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SearchDialogs, TypingInTheQueryRestartsTheCycleAtTheSelection)
{
    menu("mnuSearchFind");
    control<QLineEdit>("txtquery")->setText(QStringLiteral("cat"));
    click("cmdFind");
    click("cmdFind");
    EXPECT_EQ(editor->Text1->selStart(), 8);
    EXPECT_EQ(program->search.Phase, 1);
    // Changing the text alone must reset Phase, before any button is pressed.
    control<QLineEdit>("txtquery")->setText(QStringLiteral("ca"));
    EXPECT_EQ(program->search.Phase, 0);
    click("cmdFind");
    // The new cycle starts at the selection, 8, so the "ca" of the selected "cat" is found itself
    // and not skipped.
    EXPECT_EQ(program->search.StartPos, 8);
    EXPECT_EQ(editor->Text1->selStart(), 8);
}

TEST_F(SearchDialogs, ReplacePressedFirstOnlyFindsThenReplacesAndGoesOn)
{
    select(0, 3);
    menu("mnuSearchReplace");
    control<QLineEdit>("txtReplace")->setText(QStringLiteral("cow"));
    // The selection already equals the query, yet the first press must leave the text alone and
    // only find it.
    click("cmdReplace");
    EXPECT_EQ(editor->Text1->bytes(), "cat dog cat");
    EXPECT_EQ(editor->Text1->selStart(), 0);
    EXPECT_EQ(editor->Text1->selLength(), 3);

    click("cmdReplace");
    EXPECT_EQ(editor->Text1->bytes(), "cow dog cat");
    // One press does two things: it replaces the match at 0 and then selects the next "cat", at 8.
    EXPECT_EQ(editor->Text1->selStart(), 8);
    EXPECT_EQ(editor->Text1->selLength(), 3);

    // The caret moved by the user: the replacement goes where it is now, found or not.
    select(4, 0);
    click("cmdReplace");
    EXPECT_EQ(editor->Text1->bytes(), "cow cowdog cat");
    // Three letters inserted at 4 push the last "cat" from 8 to 11, and the search goes on to it.
    EXPECT_EQ(editor->Text1->selStart(), 11);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A selection longer than a line box's usual limit is searched for and replaced whole.
TEST_F(SearchDialogs, ALongSelectionIsReplacedWhole)
{
    // QLineEdit holds 32767 characters by default. With that limit the query would lose 7233 of
    // the 40000 letters, and they would remain in the document after the replacement.
    const QByteArray longText(40000, 'a');
    editor->Text1->setAllBytes("<" + longText + ">");
    select(1, int(longText.size()));
    menu("mnuSearchReplace");
    EXPECT_EQ(control<QLineEdit>("txtquery")->text().size(), longText.size());
    control<QLineEdit>("txtReplace")->setText(QStringLiteral("b"));
    click("cmdReplace"); // finds the selection itself
    click("cmdReplace");
    EXPECT_EQ(editor->Text1->bytes(), "<b>");
}

TEST_F(SearchDialogs, ChangingOverCarriesTheOccurrenceAsWritten)
{
    editor->Text1->setAllBytes("Foo bar");
    editor->Text1->setSelStart(0);
    menu("mnuSearchFind");
    control<QLineEdit>("txtquery")->setText(QStringLiteral("foo"));
    click("cmdFind");
    EXPECT_EQ(editor->Text1->selText(), "Foo");
    // In the Find dialog cmdReplace changes over to Replace; it does not replace anything.
    click("cmdReplace");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->kind(), SearchDialogKind::Replace);
    EXPECT_EQ(control<QLineEdit>("txtquery")->text(), "Foo");
    // Going from Find to Replace shows the selected "Foo" but leaves the stored search text as
    // typed.
    EXPECT_EQ(program->search.FindText, "foo");
    EXPECT_EQ(openDialogs(), 1);

    click("cmdF");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->kind(), SearchDialogKind::Find);
    // The way back does store the query, so FindText now takes the spelling found in the document.
    EXPECT_EQ(program->search.FindText, "Foo");
    EXPECT_EQ(openDialogs(), 1);
}

TEST_F(SearchDialogs, ReopeningShowsTheOptionsInForce)
{
    menu("mnuSearchFind");
    // A click on a box reaches the search state at once, without Find or Cancel being pressed.
    control<QCheckBox>("chkCase")->click();
    control<QCheckBox>("chkWhole")->click();
    EXPECT_TRUE(program->search.MatchCase);
    EXPECT_TRUE(program->search.WholeWord);
    dialog()->close();
    processEvents();

    menu("mnuSearchReplace");
    EXPECT_TRUE(control<QCheckBox>("chkCase")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkWhole")->isChecked());
    control<QCheckBox>("chkCase")->click();
    EXPECT_FALSE(program->search.MatchCase);
    dialog()->close();
    processEvents();

    // Only the case option was cleared in Replace, so the two boxes must now differ, which shows
    // that each is carried separately.
    menu("mnuSearchFind");
    EXPECT_FALSE(control<QCheckBox>("chkCase")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkWhole")->isChecked());
}

TEST_F(SearchDialogs, CloseBoxKeepsTheOldSearchTextCancelAndEscapeStoreTheEntries)
{
    program->search.FindText = QStringLiteral("dog");
    menu("mnuSearchFind");
    control<QLineEdit>("txtquery")->setText(QStringLiteral("cat"));
    dialog()->close(); // the close box
    processEvents();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(program->search.FindText, "dog");
    // Find Next proves that "dog" is still in force: it selects 4, where "cat" would have given 0
    // or 8.
    menu("mnuSearchFindNext");
    EXPECT_EQ(editor->Text1->selStart(), 4);

    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        // Each round starts from an empty state, so the text and options checked below can only
        // come from this round's dialog.
        program->search = SearchState{};
        menu("mnuSearchFind");
        control<QLineEdit>("txtquery")->setText(QStringLiteral("cat"));
        // Ticked without a click: Cancel reads the boxes themselves.
        control<QCheckBox>("chkWhole")->blockSignals(true);
        // A half-ticked box counts as ticked. With its signals blocked the change itself stores
        // nothing, so WholeWord can only become true when the dialog closes.
        control<QCheckBox>("chkWhole")->setCheckState(Qt::PartiallyChecked);
        control<QCheckBox>("chkWhole")->blockSignals(false);
        if (escape) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog(), &key);
            processEvents();
        } else {
            click("cmdCancel");
        }
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(program->search.FindText, "cat");
        EXPECT_TRUE(program->search.WholeWord);
        EXPECT_FALSE(program->search.MatchCase);
    }
}

TEST_F(SearchDialogs, ToolbarFindButtonOpensFindAndLastDocumentClosingClosesIt)
{
    QAction *button = mdi->toolbarButton(7);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    select(4, 3);
    button->trigger();
    processEvents();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->kind(), SearchDialogKind::Find);
    EXPECT_EQ(control<QLineEdit>("txtquery")->text(), "dog");

    // The dialog belongs to the program and not to one document, so it must outlive this second
    // window.
    frmNotePad *second = openDocument("x");
    second->closeApproved();
    second->close();
    processEvents();
    EXPECT_NE(dialog(), nullptr) << "a document is still open";

    editor->closeApproved();
    editor->close();
    processEvents();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(openDialogs(), 0);
    // With no document left there is nothing to search, so the button goes grey along with the
    // dialog closing.
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(SearchDialogs, NotFoundMessageLeavesTheSelection)
{
    menu("mnuSearchFind");
    control<QLineEdit>("txtquery")->setText(QStringLiteral("bird"));
    // Selected after the dialog has opened, so that "dog" does not become the query.
    select(4, 3);
    click("cmdFind");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, "Cannot find \"bird\"");
    EXPECT_EQ(editor->Text1->selStart(), 4);
    EXPECT_EQ(editor->Text1->selLength(), 3);
    EXPECT_NE(dialog(), nullptr);
}

} // namespace

// A replacement enters the document as typing does: in a windows-1252 page the euro sign stays a
// character and what the page cannot hold becomes a reference.
TEST_F(SearchDialogs, ReplacementFollowsThePagesEncoding)
{
    editor->setFormat(TextFormat{Encoding::windows1252()});
    select(0, 3);
    menu("mnuSearchReplace");
    control<QLineEdit>("txtReplace")->setText(QStringLiteral("\u20ac\u65e5"));
    // The first press only finds "cat"; the second one replaces it.
    click("cmdReplace");
    click("cmdReplace");
    // The editor's bytes are UTF-8 even for a windows-1252 page, so the euro sign shows as E2 82
    // AC. The other character, U+65E5, is 26085 in decimal, which gives the reference.
    EXPECT_EQ(editor->Text1->bytes(), "\xE2\x82\xAC&#26085; dog cat");
}
