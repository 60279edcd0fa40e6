// SPDX-License-Identifier: GPL-3.0-or-later
// The New Page dialog that File New shows, driven by its control names.
#include "insert/MarkupFixture.h"

#include "core/generate/PageMarkup.h"
#include "documents/DocumentCommands.h"
#include "insert/frmPgProp.h"
#include "platform/CommonDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
const QString Tail = "</head>\r\n\r\n<body>\r\n\r\n</body>\r\n\r\n</html>";

// Each test finds a dialog already showing over a fresh editor, works its controls by object name
// and then reads what OK wrote from editor->Text1. The dialog is shown rather than run with
// exec(), so the test body goes on while it is open. The fixture owns the dialog but not the
// editor, which a test may close and destroy.
class NewPageDialogTest : public MarkupFixture
{
protected:
    void SetUp() override
    {
        MarkupFixture::SetUp();
        editor = openEditor();
        dialog = std::make_unique<frmPgProp>(*program, editor);
        dialog->show();
        processEvents();
    }
    void TearDown() override
    {
        // The dialog was given *program and the editor, so it goes before the base fixture takes
        // its part down.
        dialog.reset();
        MarkupFixture::TearDown();
    }
    // The default QWidget is enough for isEnabled() and hasFocus(). A test names the real class
    // where it needs that class's methods.
    template <class T = QWidget> T *control(const char *name) { return Child<T>(dialog.get(), name); }
    // Enabled states of "Forever", the "Loop" label and the loop box.
    QList<bool> soundControls()
    {
        // One list for all three, so that a failure shows which control differs.
        return {control("chkloop")->isEnabled(), control("lblLoop")->isEnabled(), control("txtLoop")->isEnabled()};
    }

    frmNotePad *editor = nullptr;
    std::unique_ptr<frmPgProp> dialog;
};

// An empty sound box disables all three controls and a single character enables them. With chkloop
// ticked the count box alone stays disabled, as endless play needs no count.
TEST_F(NewPageDialogTest, SoundFileDrivesTheLoopControls)
{
    using L = QList<bool>;
    EXPECT_EQ(soundControls(), (L{false, false, false}));
    Keys::Type(control<QLineEdit>("txtbgsound"), "a");
    EXPECT_EQ(soundControls(), (L{true, true, true}));
    Keys::Click(control<QLineEdit>("txtbgsound"), Qt::Key_Backspace);
    EXPECT_EQ(soundControls(), (L{false, false, false}));
    Keys::Type(control<QLineEdit>("txtbgsound"), "b");
    control<QCheckBox>("chkloop")->click();
    EXPECT_EQ(soundControls(), (L{true, true, false}));
    // Emptying the box does not untick chkloop: when a sound is typed again, txtLoop is still
    // disabled.
    control<QLineEdit>("txtbgsound")->clear();
    Keys::Type(control<QLineEdit>("txtbgsound"), "c");
    EXPECT_TRUE(control<QCheckBox>("chkloop")->isChecked());
    EXPECT_EQ(soundControls(), (L{true, true, false}));
    control<QCheckBox>("chkloop")->click();
    EXPECT_EQ(soundControls(), (L{true, true, true}));
}

TEST_F(NewPageDialogTest, ListsStartOnTheirDefaults)
{
    const char *firsts[] = {"White (Default)", "Black (Default)", "Blue (Default)", "Purple (Default)",
                            "Red (Default)"};
    for (int i = 0; i < 5; ++i) {
        QComboBox *list = Child<QComboBox>(dialog.get(), QStringLiteral("cbocolor(%1)").arg(i));
        EXPECT_EQ(list->currentText(), QLatin1String(firsts[i]));
        // Seventeen entries put Custom last, at index 16. Code that picks a colour by index
        // depends on this length and order.
        EXPECT_EQ(list->count(), 17);
        EXPECT_EQ(list->itemText(16), QStringLiteral("Custom"));
    }
    EXPECT_TRUE(control("txtTitle")->hasFocus());
}

TEST_F(NewPageDialogTest, BrowseButtonsStartInTheDefaultDirectory)
{
    // The new page is untitled: its addresses are relative to the default folder.
    prompts.files.append(store->defaultDirectory() + QStringLiteral("/music/tune.mid"));
    // prompts.files is a queue of answers. The one file in it goes to this click, and the next
    // click finds the queue empty, which counts as cancelling.
    control<QPushButton>("cmdbrowse2")->click();
    control<QPushButton>("cmdBrowse")->click(); // cancelled first: the box stays empty
    EXPECT_EQ(control<QLineEdit>("txtbgsound")->text(), QStringLiteral("music/tune.mid"));
    EXPECT_EQ(control<QLineEdit>("txtbgimage")->text(), QString());
    // An address that comes from browsing enables the loop controls just as a typed one does.
    EXPECT_TRUE(control("chkloop")->isEnabled());
    // A cancelled request is recorded too, so both dialogs can be checked.
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(prompts.asked[0].folder, store->defaultDirectory());
    EXPECT_EQ(prompts.asked[1].folder, store->defaultDirectory());
    EXPECT_EQ(prompts.asked[0].filter, SoundFileFilter());
    EXPECT_EQ(prompts.asked[1].filter, ImageFileFilter());
}

TEST_F(NewPageDialogTest, OkWithTypedColourAndLoopCount)
{
    Keys::Type(control<QLineEdit>("txtTitle"), "Home");
    Keys::Type(control<QLineEdit>("txtbgsound"), "tune.mid");
    // Selected first, so that the 3 replaces the count already there instead of joining it. The x
    // leaves no trace in loop="3".
    control<QLineEdit>("txtLoop")->selectAll();
    Keys::Type(control<QLineEdit>("txtLoop"), "3x");
    // The edit text is set without choosing an entry, so the page must take the colour from the
    // text. It is written in lower case, as #00ff00.
    Child<QComboBox>(dialog.get(), "cbocolor(1)")->setEditText("#00FF00");
    control<QPushButton>("cmdOK")->click();
    const QString page = editor->Text1->allText();
    EXPECT_EQ(page, "<html>\r\n\r\n<head>\r\n<title>Home</title>\r\n<bgsound src=\"tune.mid\" loop=\"3\">\r\n"
                    "</head>\r\n\r\n<body text=\"#00ff00\">\r\n\r\n</body>\r\n\r\n</html>");
    // The match starts at the line break that ends the body tag. Adding 2 steps over that CR LF,
    // onto the empty line between the body tags.
    EXPECT_EQ(editor->Text1->selStart(), page.indexOf("\r\n\r\n</body>") + 2);
}

// The document closed while the dialog shows (a file handed over meanwhile, say): OK writes nothing
// and goes on (it used to write into the freed window).
TEST_F(NewPageDialogTest, OkAfterTheDocumentClosedWritesNothing)
{
    editor->closeApproved();
    editor->close();
    // Processing ordinary events need not carry out a deferred delete, so it is forced here. From
    // this line on editor dangles and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(editors().isEmpty());
    control<QPushButton>("cmdOK")->click();
    EXPECT_TRUE(dialog->isHidden());
}

// A new document is UTF-8: the title keeps its characters, and the caret still lands on the body line.
TEST_F(NewPageDialogTest, TitleOutsideLatin1KeepsTheCaretOnTheBodyLine)
{
    // The title is 10 UTF-16 units but 14 UTF-8 bytes: the euro sign is 1 unit and 3 bytes, the
    // emoji 2 units and 4 bytes. The expected caret is an index into the QString, so a caret
    // counted in bytes from the start would land 4 too far.
    control<QLineEdit>("txtTitle")->setText(QStringLiteral("Price \u20AC \U0001F600"));
    control<QPushButton>("cmdOK")->click();
    const QString page = editor->Text1->allText();
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Price \u20AC \U0001F600</title>")));
    EXPECT_EQ(editor->Text1->selStart(), page.indexOf("\r\n\r\n</body>") + 2);
}

TEST_F(MarkupFixture, FileNewShowsTheDialogAndOkFillsTheDocument)
{
    SetTagCase(*store, CaseSetting::Upper);
    mainWindow().show();
    // Queued before NewDocument(), which does not return until the dialog has closed. The Return
    // key at the end stands for OK, and without it the call would go on waiting.
    WhenShown("frmPgProp", [](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Page"));
        Keys::Type(Child<QLineEdit>(d, "txtTitle"), "My Page");
        Child<QLineEdit>(d, "txtbgsound")->setText("tune.mid");
        Child<QCheckBox>(d, "chkloop")->click();
        Child<QLineEdit>(d, "txtbgimage")->setText("bg.gif");
        Child<QComboBox>(d, "cbocolor(1)")->setCurrentIndex(15); // Navy, White being the default
        Keys::Click(Child<QLineEdit>(d, "txtTitle"), Qt::Key_Return);
    });
    NewDocument(*program);
    frmNotePad *w = active();
    ASSERT_NE(w, nullptr);
    const QString page = w->Text1->allText();
    // The upper case setting reaches tag and attribute names but not values: infinite and navy
    // stay in lower case.
    EXPECT_EQ(page, "<HTML>\r\n\r\n<HEAD>\r\n<TITLE>My Page</TITLE>\r\n<BGSOUND SRC=\"tune.mid\" LOOP=\"infinite\">\r\n"
                    "</HEAD>\r\n\r\n<BODY BACKGROUND=\"bg.gif\" TEXT=\"navy\">\r\n\r\n</BODY>\r\n\r\n</HTML>");
    EXPECT_EQ(w->Text1->selStart(), page.size() - PageCaretFromEnd);
    EXPECT_TRUE(program->documents.state(w->slot()).IsModified);
}

TEST_F(MarkupFixture, FileNewCancelledLeavesTheDocumentEmpty)
{
    mainWindow().show();
    WhenShown("frmPgProp", [](QWidget *d) {
        Keys::Type(Child<QLineEdit>(d, "txtTitle"), "x");
        Child<QPushButton>(d, "cmdCancel")->click();
    });
    NewDocument(*program);
    // The editor window outlives the cancelled dialog, and the typed title does not reach it.
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->Text1->allText(), QString());
}
} // namespace
