// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound and Applet dialogs driven by their controls' names, and their menu items and toolbar
// buttons showing them modally over the active document.
#include "insert/MarkupFixture.h"

#include "insert/frmApplet.h"
#include "insert/frmColor.h"
#include "insert/frmSound.h"
#include "insert/frmTable.h"
#include "platform/CommonDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace
{
// Finds a control by object name and type together, so a control of the wrong class counts as
// missing. A miss is recorded as a failure that prints the name, and null is returned.
template <class T = QWidget> T *Control(QWidget *dialog, const char *name)
{
    T *control = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}
QLineEdit *Box(QWidget *dialog, const char *name)
{
    return Control<QLineEdit>(dialog, name);
}
// Looks the control up as QAbstractButton, so the same call serves push buttons and check boxes.
// click() runs the connected slots before it returns, which lets the tests check the outcome on
// the next line. It does nothing on a disabled button.
void Click(QWidget *dialog, const char *name)
{
    Control<QAbstractButton>(dialog, name)->click();
}
// Hands the key press straight to the widget, whatever window is active. No release follows. The
// text argument is what a line edit would insert, so it must match the key; keys such as Escape
// pass an empty string.
void Type(QWidget *w, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// Adds the opening of a dialog to the page fixture, whose program, text box and recorded prompts
// the tests share. Dialogs are built on that program, so pressing OK shows up in the fixture's
// text box.
class WizardDialogs : public PageFixture
{
protected:
    // Uses show(), which returns at once, instead of exec(), which would block until the dialog
    // closed. The caller owns the dialog and must keep the pointer while it uses any control found
    // in it.
    template <class Dialog> std::unique_ptr<Dialog> open()
    {
        auto dialog = std::make_unique<Dialog>(*program);
        dialog->show();
        return dialog;
    }
    // Returns the list by value, so each call is a snapshot of the messages so far. Tests assert
    // its size before indexing, since an empty list has no element 0.
    QList<Asked> messages() const { return prompts.messages(); }
};
} // namespace

TEST_F(WizardDialogs, SoundStartsFromItsDefaults)
{
    auto d = open<frmSound>();
    EXPECT_EQ(d->objectName(), QStringLiteral("frmSound"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Insert Sound"));
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(Box(d.get(), "txtSRC")->text(), QString());
    QLineEdit *loop = Box(d.get(), "txtLoop");
    EXPECT_EQ(loop->text(), QStringLiteral("1"));
    EXPECT_EQ(loop->maxLength(), 2);
    // The alignment value also carries a vertical flag, so the right-align bit is masked out
    // instead of comparing the whole value.
    EXPECT_TRUE(loop->alignment() & Qt::AlignRight);
    EXPECT_TRUE(loop->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(d.get(), "chkloop")->isChecked());
    EXPECT_EQ(Control<QCheckBox>(d.get(), "chkloop")->text(), QStringLiteral("Forever"));
    EXPECT_FALSE(Control<QCheckBox>(d.get(), "chkauto")->isChecked());
    EXPECT_EQ(Control<QPushButton>(d.get(), "cmdbrowse")->text(), QStringLiteral("&Browse..."));
    EXPECT_TRUE(Control<QPushButton>(d.get(), "cmdOK")->isDefault());
    EXPECT_EQ(Control<QPushButton>(d.get(), "cmdCancel")->text(), QStringLiteral("Cancel"));
    // focusWidget() on the dialog names the child that has, or would get, the focus within that
    // window, so the check holds even when the window is not the active one.
    EXPECT_EQ(d->focusWidget(), Box(d.get(), "txtSRC"));
}

TEST_F(WizardDialogs, SoundRefusesAnEmptyFileThenInsertsAtTheCaret)
{
    setLowercase(false);
    // In these pictures « and » enclose the selection and ^ stands for a caret without one.
    // boxPicture() reports in the same notation.
    setBox(QString::fromUtf8("ab«old»cd"));
    auto d = open<frmSound>();
    Click(d.get(), "cmdOK");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text,
              QStringLiteral("The \"Sound File\" field is empty.\r\nPlease enter a filename and try again."));
    EXPECT_EQ(messages()[0].icon, Icon::Exclamation);
    EXPECT_EQ(messages()[0].buttons, Buttons::OK);
    // A refused OK leaves the dialog open and the page's text and selection untouched, so the user
    // can correct the field and press OK again.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(boxPicture(), QString::fromUtf8("ab«old»cd"));

    // The second attempt goes through the same dialog. With Forever ticked, LOOP becomes
    // "infinite" in place of the count of 1 in the box. The tag replaces the selected "old" and
    // the caret ends up right behind it.
    Box(d.get(), "txtSRC")->setText(QStringLiteral("Ding.wav"));
    Click(d.get(), "chkloop");
    Click(d.get(), "chkauto");
    Click(d.get(), "cmdOK");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(boxPicture(), QStringLiteral("ab<EMBED SRC=\"Ding.wav\" LOOP=\"infinite\" AUTOSTART=\"true\">^cd"));
}

TEST_F(WizardDialogs, ForeverDisablesTheLoopBoxAndKeepsItsCount)
{
    auto d = open<frmSound>();
    QLineEdit *loop = Box(d.get(), "txtLoop");
    // Taken before the box is first disabled, so the later check can prove that the original
    // colour comes back.
    const QColor editable = loop->palette().color(QPalette::Base);
    loop->setText(QStringLiteral("12"));
    Click(d.get(), "chkloop");
    EXPECT_FALSE(loop->isEnabled());
    // While disabled, the box takes on the dialog's window colour. Its text stays, so the count of
    // 12 is there again when Forever is unticked.
    EXPECT_EQ(loop->palette().color(QPalette::Base), d->palette().color(QPalette::Window));
    EXPECT_EQ(loop->text(), QStringLiteral("12"));
    Click(d.get(), "chkloop");
    EXPECT_TRUE(loop->isEnabled());
    EXPECT_EQ(loop->palette().color(QPalette::Base), editable);
    EXPECT_EQ(loop->text(), QStringLiteral("12"));

    Box(d.get(), "txtSRC")->setText(QStringLiteral("a.wav"));
    // An emptied loop box is accepted and written as loop="0"; it neither blocks OK nor falls back
    // to the starting value of 1.
    loop->clear();
    Click(d.get(), "cmdOK");
    EXPECT_EQ(boxPicture(), QStringLiteral("<embed src=\"a.wav\" loop=\"0\" autostart=\"false\">^"));
}

TEST_F(WizardDialogs, SoundBrowsePutsTheAddressFromThePageAndCancelKeepsTheLastChoice)
{
    auto fresh = open<frmSound>();
    QLineEdit *src = Box(fresh.get(), "txtSRC");
    src->setText(QStringLiteral("typed.wav"));
    Click(fresh.get(), "cmdbrowse"); // cancelled before any choice
    // After a cancel the box shows the last file chosen, not what was typed. Nothing has been
    // chosen yet, so "typed.wav" gives way to an empty box.
    EXPECT_EQ(src->text(), QString());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].kind, Asked::Open);
    // The file prompt starts in the page's own folder, passed with its trailing slash.
    EXPECT_EQ(prompts.asked[0].folder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(prompts.asked[0].filter, SoundFileFilter());

    // Queues the answer for the next file prompt. Each answer is used once, and a prompt that
    // finds the queue empty counts as cancelled, which is how the later cancel is produced.
    prompts.files.append(dir.filePath(QStringLiteral("media/chime.wav")));
    Click(fresh.get(), "cmdbrowse");
    // The full path is cut down to an address relative to the page's folder: media/chime.wav below
    // that folder keeps its subfolder.
    EXPECT_EQ(src->text(), QStringLiteral("media/chime.wav"));
    src->setText(QStringLiteral("other"));
    Click(fresh.get(), "cmdbrowse"); // cancelled: the last file chosen comes back
    EXPECT_EQ(src->text(), QStringLiteral("media/chime.wav"));
    prompts.files.append(dir.filePath(QStringLiteral("Ding.WAV")));
    Click(fresh.get(), "cmdbrowse"); // beside the page: its name alone
    EXPECT_EQ(src->text(), QStringLiteral("Ding.WAV"));
}

TEST_F(WizardDialogs, LoopAndSizeBoxesTakeOnlyTypedDigits)
{
    auto sound = open<frmSound>();
    auto applet = open<frmApplet>();
    for (QLineEdit *box :
         {Box(sound.get(), "txtLoop"), Box(applet.get(), "txtwidth"), Box(applet.get(), "txtvspace")}) {
        // Clearing comes first because two of the boxes start filled. The loop box holds at most
        // two characters, so its starting "1" would leave no room for both digits of "70".
        box->clear();
        Type(box, Qt::Key_A, QStringLiteral("a"));
        Type(box, Qt::Key_Minus, QStringLiteral("-"));
        Type(box, Qt::Key_Space, QStringLiteral(" "));
        Type(box, Qt::Key_7, QStringLiteral("7"));
        Type(box, Qt::Key_0, QStringLiteral("0"));
        // The letter, the minus sign and the space are dropped one by one while the digits after
        // them still arrive, leaving "70".
        EXPECT_EQ(box->text(), QStringLiteral("70")) << box->objectName().toStdString();
    }
}

TEST_F(WizardDialogs, CancelAndEscapeInsertNothing)
{
    setBox(QStringLiteral("ab^cd"));
    auto sound = open<frmSound>();
    Box(sound.get(), "txtSRC")->setText(QStringLiteral("a.wav"));
    // A plain QDialog closes on Escape. These dialogs must stay open, so the key is sent to the
    // dialog itself and Cancel is then used to close it.
    Type(sound.get(), Qt::Key_Escape, QString());
    EXPECT_TRUE(sound->isVisible());
    Click(sound.get(), "cmdCancel");
    EXPECT_FALSE(sound->isVisible());

    auto applet = open<frmApplet>();
    Box(applet.get(), "txtsource")->setText(QStringLiteral("A.class"));
    Click(applet.get(), "cmdCancel");
    EXPECT_FALSE(applet->isVisible());
    // Checked once after both dialogs: neither the text nor the caret may have moved, although
    // both source fields were filled in.
    EXPECT_EQ(boxPicture(), QStringLiteral("ab^cd"));
}

TEST_F(WizardDialogs, AppletStartsFromItsDefaults)
{
    auto d = open<frmApplet>();
    EXPECT_EQ(d->objectName(), QStringLiteral("frmApplet"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Insert Java Applet"));
    EXPECT_TRUE(d->isModal());
    struct BoxDefault {
        const char *name;
        const char *text;
        int maxLength; // 0: a free text box
    };
    // Only the first entry spells out its type; that is enough for the compiler to deduce the
    // list's element type, and the rest are converted to it.
    for (const BoxDefault &b : {BoxDefault{"txtsource", "", 0},
                                {"txtcodebase", "", 0},
                                {"txtArchive", "", 0},
                                {"txtmessage", "", 0},
                                {"txtwidth", "200", 4},
                                {"txtheight", "200", 4},
                                {"txthspace", "", 2},
                                {"txtvspace", "", 2}}) {
        QLineEdit *box = Box(d.get(), b.name);
        EXPECT_EQ(box->text(), QLatin1String(b.text)) << b.name;
        if (b.maxLength) {
            EXPECT_EQ(box->maxLength(), b.maxLength) << b.name;
            EXPECT_TRUE(box->alignment() & Qt::AlignRight) << b.name;
        }
    }
    QComboBox *align = Control<QComboBox>(d.get(), "cboalign");
    EXPECT_FALSE(align->isEditable());
    QStringList items;
    // Collects the entries so that one comparison covers their wording, number and order.
    for (int i = 0; i < align->count(); ++i)
        items << align->itemText(i);
    EXPECT_EQ(items, (QStringList{"(default)", "bottom", "middle", "top", "absbottom", "absmiddle", "texttop",
                                  "baseline", "left", "right"}));
    EXPECT_EQ(align->currentText(), QStringLiteral("(default)"));
    EXPECT_TRUE(Control<QPushButton>(d.get(), "cmdOK")->isDefault());
    EXPECT_EQ(d->focusWidget(), Box(d.get(), "txtsource"));
}

TEST_F(WizardDialogs, AppletRefusesAnEmptySourceWithTheFocusBackInIt)
{
    auto d = open<frmApplet>();
    // Moves the focus off the source box, where it starts. Without this the later focus check
    // would pass even if the refusal never moved the focus back.
    Box(d.get(), "txtwidth")->setFocus();
    Box(d.get(), "txtmessage")->setText(QStringLiteral("kept"));
    Click(d.get(), "cmdOK");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, QStringLiteral("No applet source specified!"));
    EXPECT_EQ(messages()[0].icon, Icon::Exclamation);
    EXPECT_EQ(messages()[0].buttons, Buttons::OK);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), Box(d.get(), "txtsource"));
    EXPECT_EQ(Box(d.get(), "txtmessage")->text(), QStringLiteral("kept"));
    EXPECT_EQ(boxPicture(), QStringLiteral("^"));
}

TEST_F(WizardDialogs, AppletInsertsEveryValueInItsOrder)
{
    setLowercase(false);
    setBox(QString::fromUtf8("x«sel»y"));
    auto d = open<frmApplet>();
    // The height is given as "0240" on purpose: it must come out as HEIGHT="240", without the
    // leading zero.
    const std::pair<const char *, const char *> values[] = {{"txtsource", "Clock.class"}, {"txtcodebase", "classes"},
                                                            {"txtArchive", "clock.jar"},  {"txtmessage", "No Java"},
                                                            {"txtwidth", "320"},          {"txtheight", "0240"},
                                                            {"txthspace", "5"},           {"txtvspace", "10"}};
    for (const auto &[name, value] : values)
        Box(d.get(), name)->setText(QLatin1String(value));
    // The list is not editable, so this selects the entry with that exact text; a text not in the
    // list would leave the selection as it was.
    Control<QComboBox>(d.get(), "cboalign")->setCurrentText(QStringLiteral("middle"));
    Click(d.get(), "cmdOK");
    EXPECT_FALSE(d->isVisible());
    // The attributes follow the tag's own order, with ALIGN ahead of WIDTH, not the order in which
    // the boxes were filled. The message becomes the content between the tags, and the caret lands
    // after the closing tag.
    EXPECT_EQ(boxPicture(), QStringLiteral("x<APPLET CODE=\"Clock.class\" CODEBASE=\"classes\" ARCHIVE=\"clock.jar\" "
                                           "ALIGN=\"middle\" WIDTH=\"320\" HEIGHT=\"240\" HSPACE=\"5\" "
                                           "VSPACE=\"10\">No Java</APPLET>^y"));
}

// A file handed over while a dialog is open comes to the front: OK still writes into the document
// the dialog was opened on, and the other is left as it was.
TEST_F(WizardDialogs, OkWritesIntoTheDocumentTheDialogWasOpenedOn)
{
    // Each case builds a dialog, fills in what OK requires and names a piece of text that must
    // appear in the page. The table dialog needs no filling, as its starting values are enough to
    // insert a table.
    const struct {
        const char *name;
        std::function<std::unique_ptr<QDialog>(Program &)> make;
        std::function<void(QDialog *)> fill;
        const char *inserted;
    } cases[] = {
        {"Sound", [](Program &p) { return std::make_unique<frmSound>(p); },
         [](QDialog *d) { Box(d, "txtSRC")->setText(QStringLiteral("Ding.wav")); }, "Ding.wav"},
        {"Applet", [](Program &p) { return std::make_unique<frmApplet>(p); },
         [](QDialog *d) { Box(d, "txtsource")->setText(QStringLiteral("Clock.class")); }, "Clock.class"},
        {"Table", [](Program &p) { return std::make_unique<frmTable>(p); }, [](QDialog *) {}, "TABLE"},
    };
    // Upper-case tags are needed for the table case, because the search for "TABLE" is
    // case-sensitive.
    setLowercase(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the page so that text from the previous round cannot satisfy this round's
        // search.
        box->setAllBytes("");
        auto d = c.make(*program);
        d->show();
        c.fill(d.get());
        // Opened after the dialog, so the front document is no longer the one the dialog belongs
        // to when OK is pressed.
        frmNotePad *handed = openEditor(QStringLiteral("Untitled:9"));
        ASSERT_NE(handed->Text1, box);
        Click(d.get(), "cmdOK");
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(box->allText().contains(QLatin1String(c.inserted))) << box->allText().toStdString();
        EXPECT_EQ(handed->Text1->allText(), QString());
        handed->closeApproved();
        handed->close();
        // Carries out any deletion still pending after close() now, so that a closed window does
        // not linger into the next round, which opens another with the same caption.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The colour picker, which hands its colour to the document it was opened on.
    box->setAllBytes("");
    frmNotePad *handed = nullptr;
    // Must be set up before InsertColor, which shows the picker and returns only once it is
    // closed. The steps inside run while it is open.
    WhenShown("frmColor", [&](QWidget *w) {
        handed = openEditor(QStringLiteral("Untitled:8"));
        QLineEdit *hex = Box(w, "txtHex");
        hex->clear();
        Keys::Type(hex, QStringLiteral("00ff00"));
        Click(w, "cmdOK");
    });
    InsertColor(*program);
    // Proves that the steps above really ran; otherwise the document would never have been opened
    // and the pointer would still be null.
    ASSERT_NE(handed, nullptr);
    // The digits were typed in lower case and arrive in upper case, without a leading #.
    EXPECT_EQ(box->allText(), QStringLiteral("00FF00"));
    EXPECT_EQ(handed->Text1->allText(), QString());
}

// The HTML menu's items and the toolbar's buttons show the dialogs modally; OK inserts into the
// active document.
TEST_F(WizardDialogs, MenuItemsAndToolbarButtonsShowTheDialogs)
{
    // One way of reaching a dialog: the action to trigger, the dialog it should show, the box to
    // fill and the exact markup expected when everything else keeps its starting value.
    struct Opener {
        const char *what;
        QAction *action;
        const char *dialog;
        const char *box;
        const char *value;
        const char *inserted;
    };
    const Opener openers[] = {
        {"menu Sound", active()->action(QStringLiteral("mnuInsertSound")), "frmSound", "txtSRC", "a.wav",
         "<embed src=\"a.wav\" loop=\"1\" autostart=\"false\">"},
        {"menu Applet", active()->action(QStringLiteral("mnuInsertApplet")), "frmApplet", "txtsource", "A.class",
         "<applet code=\"A.class\" width=\"200\" height=\"200\"></applet>"},
        {"toolbar Sound", mainWindow().toolbarButton(18), "frmSound", "txtSRC", "b.wav",
         "<embed src=\"b.wav\" loop=\"1\" autostart=\"false\">"},
        {"toolbar Applet", mainWindow().toolbarButton(20), "frmApplet", "txtsource", "B.class",
         "<applet code=\"B.class\" width=\"200\" height=\"200\"></applet>"},
    };
    EXPECT_EQ(mainWindow().toolbarButton(18)->toolTip(), QStringLiteral("Insert Sound"));
    EXPECT_EQ(mainWindow().toolbarButton(20)->toolTip(), QStringLiteral("Insert Java Applet"));
    for (const Opener &o : openers) {
        ASSERT_NE(o.action, nullptr) << o.what;
        setBox(QStringLiteral("^"));
        bool wasModal = false;
        // trigger() does not return while the modal dialog is open, so the work is queued first.
        // The zero timer fires once the dialog's own event loop is running.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String(o.dialog) && w->isVisible()) {
                    // Read before OK is clicked, since a closed dialog is no longer the active
                    // modal widget. If the dialog never appears, the flag stays false and the
                    // check after trigger() fails.
                    wasModal = QApplication::activeModalWidget() == w;
                    Box(w, o.box)->setText(QLatin1String(o.value));
                    Click(w, "cmdOK");
                    // If OK was refused, the dialog is dismissed here; left open, it would keep
                    // trigger() from ever returning and hang the test.
                    if (w->isVisible())
                        static_cast<QDialog *>(w)->reject();
                }
        });
        o.action->trigger();
        EXPECT_TRUE(wasModal) << o.what;
        EXPECT_EQ(boxPicture(), QLatin1String(o.inserted) + QLatin1Char('^')) << o.what;
    }
}
