// SPDX-License-Identifier: GPL-3.0-or-later
// The colour picker driven by its control names, InsertColor, and the colour choice lists.
#include "insert/MarkupFixture.h"

#include "core/generate/ColourRules.h"
#include "insert/ColourList.h"
#include "insert/frmColor.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace
{
// Drives the colour picker through its child controls, looked up by object name, and checks that
// the hex box, the three scroll bars, their labels and the swatch agree. The picker tests set up
// program state, call open(), act on one control and compare the rest. Later tests reach the same
// dialog through an editor's mnuInsertColor action and through ColourList, where the call does not
// return until the dialog closes, so its handler has to be registered beforehand.
// program->ChosenColor carries the colour into and out of the picker, so tests that depend on it
// set or clear it first.
class ColourPickerTest : public MarkupFixture
{
protected:
    // Whatever the picker should start from, such as program->ChosenColor, has to be set before
    // this call. On a second call in one test the new picker is built before the assignment
    // deletes the old one.
    void open()
    {
        picker = std::make_unique<frmColor>(*program);
        picker->show();
        processEvents();
    }
    void TearDown() override
    {
        // The picker was built on *program, so it goes before the base fixture is taken down.
        picker.reset();
        MarkupFixture::TearDown();
    }
    QLineEdit *hex() { return Child<QLineEdit>(picker.get(), "txtHex"); }
    QScrollBar *bar(int i) { return Child<QScrollBar>(picker.get(), QStringLiteral("hsbRGB(%1)").arg(i)); }
    QString label(int i) { return Child<QLabel>(picker.get(), QStringLiteral("lblRGB(%1)").arg(i))->text(); }
    // Reads the colour from the label's palette, not from painted pixels.
    QColor swatch() { return Child<QLabel>(picker.get(), "picColor")->palette().color(QPalette::Window); }
    void expectColour(int r, int g, int b, const QString &text)
    {
        EXPECT_EQ(hex()->text(), text);
        // The outer parentheses keep the macro from splitting the braced lists at their commas.
        EXPECT_EQ((QList<int>{bar(0)->value(), bar(1)->value(), bar(2)->value()}), (QList<int>{r, g, b}));
        EXPECT_EQ((QStringList{label(0), label(1), label(2)}),
                  (QStringList{QString::number(r), QString::number(g), QString::number(b)}));
        EXPECT_EQ(swatch(), QColor(r, g, b));
    }
    // Focus is settled before the text is selected, so that nothing done on focus can undo the
    // selection and the keys replace what was there.
    void typeHex(const QString &keys)
    {
        hex()->setFocus();
        processEvents();
        hex()->selectAll();
        Keys::Type(hex(), keys);
    }

    std::unique_ptr<frmColor> picker;
};

TEST_F(ColourPickerTest, StartsBlackWithTheGuardsOn)
{
    open();
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select Color"));
    EXPECT_TRUE(picker->HexUpdatesEnabled);
    EXPECT_TRUE(picker->ScrollUpdatesEnabled);
    expectColour(0, 0, 0, "000000");
    EXPECT_FALSE(Child<QLabel>(picker.get(), "picColor")->isEnabled());
}

TEST_F(ColourPickerTest, TypedLowerCaseDigitsBecomeTheColour)
{
    open();
    typeHex("ff8000");
    expectColour(255, 128, 0, "FF8000");
    // The sixth digit completes the colour: the box is rewritten in capitals and selected whole,
    // so a further key would start a new colour.
    EXPECT_EQ(hex()->selectedText(), QStringLiteral("FF8000"));
}

TEST_F(ColourPickerTest, ScrollBarsWriteTwoDigitPairs)
{
    open();
    // One picker serves all the cases, so a step starts from the green before it. 16 is hex 10 and
    // 5 needs a leading zero. Zero comes last because a bar already at 0 would signal no change.
    const struct {
        int green;
        QString text;
    } cases[] = {{16, "001000"}, {5, "000500"}, {255, "00FF00"}, {0, "000000"}};
    for (const auto &c : cases) {
        bar(1)->setValue(c.green);
        expectColour(0, c.green, 0, c.text);
    }
}

TEST_F(ColourPickerTest, EveryNamedColourSetsTheBarsAndSelectsTheText)
{
    open();
    QMenu *menu = Child<QMenu>(picker.get(), "mnuColors");
    EXPECT_EQ(menu->title(), QStringLiteral("&Colors"));
    ASSERT_EQ(menu->actions().size(), 16);
    for (const NamedColour &colour : NamedColours()) {
        Child<QAction>(picker.get(), colour.control)->trigger();
        processEvents();
        // The table's hex has no "#", which QColor needs to read it as a colour.
        const QColor c(QStringLiteral("#") + colour.hex);
        expectColour(c.red(), c.green(), c.blue(), colour.hex);
        EXPECT_EQ(hex()->selectedText(), colour.hex) << colour.control;
    }
    // A fixed value beside the loop: there the expected colours come from the same table that
    // names the menu's actions, so a wrong entry could agree with itself.
    Child<QAction>(picker.get(), "mnuTeal")->trigger();
    expectColour(0, 128, 128, "008080");
}

TEST_F(ColourPickerTest, TypingFilterKeepsHexDigitsAndBackspace)
{
    open();
    // The clipboard holds valid digits, so if Ctrl+V got through, they would show in the text.
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    hex()->clear();
    // The space, "g" and "-" are dropped, which leaves "a1". With fewer than six digits the letter
    // stays in lower case.
    typeHex(QStringLiteral("a g-1"));
    Keys::Click(hex(), Qt::Key_V, Qt::ControlModifier);
    Keys::Click(hex(), Qt::Key_Return);
    Keys::Click(hex(), Qt::Key_Escape);
    EXPECT_EQ(hex()->text(), QStringLiteral("a1"));
    // Return and Escape would normally close a dialog; typed in the hex box they must not.
    EXPECT_TRUE(picker->isVisible());
    Keys::Click(hex(), Qt::Key_Backspace);
    EXPECT_EQ(hex()->text(), QStringLiteral("a"));
}

TEST_F(ColourPickerTest, PastedNonHexSaysInvalidInputAndRecovers)
{
    open();
    typeHex("123456");
    hex()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12zz56"));
    // Calling paste() directly goes round the key filter, so the bad text reaches the box and the
    // check on its content has to catch it.
    hex()->paste();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Invalid input!"));
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Exclamation);
    EXPECT_EQ(hex()->text(), QString());
    EXPECT_TRUE(hex()->hasFocus());
    // The red bar took 12 before the bad pair; labels and swatch still show the old colour.
    EXPECT_EQ(bar(0)->value(), 0x12);
    // 52 is hex 34, the green of the 123456 typed before.
    EXPECT_EQ(label(1), QStringLiteral("52"));
    // Moving a bar rebuilds the text from all three: 12 and 34 still stand in red and green, and
    // blue goes from hex 56 to 01. This also shows that updates work again after the message.
    bar(2)->setValue(1);
    EXPECT_EQ(hex()->text(), QStringLiteral("123401"));
}

TEST_F(ColourPickerTest, OkHandsOutTheBoxAsItIsAndCancelKeepsTheOldColour)
{
    // OK does not insist on six digits: "12345" and an empty box are handed out as they are, while
    // a complete colour comes out in capitals.
    const struct {
        const char *typed;
        const char *button;
        QString before, after;
    } cases[] = {
        {"12345", "cmdOK", "AAAAAA", "12345"},       {"", "cmdOK", "AAAAAA", ""},
        {"00ff00", "cmdOK", "", "00FF00"},           {"00ff00", "cmdCancel", "", ""},
        {"00ff00", "cmdCancel", "C0C0C0", "C0C0C0"},
    };
    for (const auto &c : cases) {
        program->ChosenColor = c.before;
        open();
        if (c.before.size() == 6) {
            EXPECT_EQ(hex()->text(), c.before); // the picker starts from the last accepted colour
        }
        hex()->clear();
        typeHex(QLatin1String(c.typed));
        Child<QPushButton>(picker.get(), c.button)->click();
        EXPECT_EQ(program->ChosenColor, c.after) << c.typed << " " << c.button;
    }
}

TEST_F(ColourPickerTest, InsertColorPutsSixDigitsAtTheCaret)
{
    // An untouched box gives the black it opened with, and five digits insert nothing at all.
    const struct {
        QString typed;
        QString expected;
    } cases[] = {{"", "ab000000"}, {"c0c0c0", "abC0C0C0"}, {"12345", "ab"}};
    frmNotePad *editor = openEditor();
    for (const auto &c : cases) {
        editor->Text1->setAllBytes("ab");
        editor->Text1->setSelStart(2);
        program->ChosenColor = QStringLiteral("FF0000"); // InsertColor opens at black regardless
        // Registered before the action is triggered, because the trigger returns only when the
        // dialog has closed.
        WhenShown("frmColor", [c](QWidget *w) {
            QLineEdit *hex = Child<QLineEdit>(w, "txtHex");
            EXPECT_EQ(hex->text(), QStringLiteral("000000"));
            if (!c.typed.isEmpty()) {
                hex->clear();
                Keys::Type(hex, c.typed);
            }
            Child<QPushButton>(w, "cmdOK")->click();
        });
        editor->action(QStringLiteral("mnuInsertColor"))->trigger();
        EXPECT_EQ(editor->Text1->allText(), c.expected);
        // The caret ends up behind the inserted digits, or stays at 2 when nothing went in.
        EXPECT_EQ(editor->Text1->selStart(), c.expected.size());
    }
}

// Where CSS reads the colour, it goes in with "#": the page's text before the caret and a style
// sheet's name decide. "^" is the caret; the caption is the document's.
TEST_F(ColourPickerTest, InsertColorWritesCssColoursWithAHash)
{
    // The fourth case already has a "#" before the caret, so no second one is added. The fifth is
    // known as a style sheet by its name alone, with the extension in capitals.
    const struct {
        const char *caption;
        const char *picture;
        const char *expected;
    } cases[] = {
        {"/site/a.html", "<font color=\"^\">", "<font color=\"C0C0C0\">"},
        {"/site/a.html", "<p style=\"color: ^\">", "<p style=\"color: #C0C0C0\">"},
        {"/site/a.html", "<style>\r\np { color: ^ }", "<style>\r\np { color: #C0C0C0 }"},
        {"/site/a.html", "<style>p { color: #^ }", "<style>p { color: #C0C0C0 }"},
        {"/site/Site.CSS", "p { color: ^ }", "p { color: #C0C0C0 }"},
        {"Untitled:1", "<p>é ^", "<p>é C0C0C0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        frmNotePad *editor = openEditor(QLatin1String(c.caption));
        const QString picture = QString::fromUtf8(c.picture);
        // The marker is removed from a copy, since the next line still looks for it in picture.
        // The caret counts characters, not bytes: in the last case it is 5, though "é" takes two
        // bytes in UTF-8.
        editor->Text1->setAllBytes(QString(picture).remove(QLatin1Char('^')).toUtf8());
        editor->Text1->setSelStart(int(picture.indexOf(QLatin1Char('^'))));
        WhenShown("frmColor", [](QWidget *w) {
            QLineEdit *hex = Child<QLineEdit>(w, "txtHex");
            hex->clear();
            Keys::Type(hex, QStringLiteral("c0c0c0"));
            Child<QPushButton>(w, "cmdOK")->click();
        });
        editor->action(QStringLiteral("mnuInsertColor"))->trigger();
        EXPECT_EQ(editor->Text1->allText(), QString::fromUtf8(c.expected));
    }
}

TEST_F(MarkupFixture, ColourListContributions)
{
    const struct {
        const char *name;
        int item; // -1: typed
        QString typed;
        QString accepted; // what the picker's OK hands out; empty: Cancel
        std::optional<QString> value;
    } cases[] = {
        {"FirstItem", 0, {}, {}, std::nullopt},
        {"Navy", 16, {}, {}, QStringLiteral("navy")},
        {"CustomCancelled", 17, {}, {}, QStringLiteral("custom")},
        {"CustomPicked", 17, {}, QStringLiteral("ff8000"), QStringLiteral("ff8000")},
        {"Typed", -1, QStringLiteral("#00FF00"), {}, QStringLiteral("#00ff00")},
    };
    QWidget parent;
    for (const auto &c : cases) {
        // Keeps a colour picked in an earlier case from being the next picker's start.
        program->ChosenColor.clear();
        ColourList list(*program, 1, QStringLiteral("(Default)"), QStringLiteral(" BORDERCOLOR=\""), &parent);
        EXPECT_EQ(list.objectName(), QStringLiteral("cbocolor(1)"));
        if (c.item == 17)
            WhenShown("frmColor", [c](QWidget *w) {
                if (c.accepted.isEmpty()) {
                    Child<QPushButton>(w, "cmdCancel")->click();
                    return;
                }
                Child<QLineEdit>(w, "txtHex")->selectAll();
                Keys::Type(Child<QLineEdit>(w, "txtHex"), c.accepted);
                Child<QPushButton>(w, "cmdOK")->click();
            });
        if (c.item >= 0) {
            list.setCurrentIndex(c.item);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so
            // the test emits it to stand for the click.
            Q_EMIT list.activated(c.item);
        } else {
            list.setEditText(c.typed);
        }
        // The contribution is in lower case, even for typed text, while the list itself shows a
        // picked colour in capitals. Cancelling leaves the entry's own word, "custom", and the
        // first item contributes nothing.
        EXPECT_EQ(list.contribution(), c.value) << c.name;
        if (!c.accepted.isEmpty()) {
            EXPECT_EQ(list.currentText(), c.accepted.toUpper()) << c.name;
        }
    }
}
} // namespace

namespace
{
// A wheel turn or an arrow key that lands on "Custom" passes over it: only a click opens the
// picker, which the Table and New Page lists both use.
TEST_F(MarkupFixture, ColourListStepsOverCustomWithoutOpeningThePicker)
{
    const struct {
        const char *name;
        std::function<void(ColourList &)> step;
    } cases[] = {
        {"WheelDown",
         [](ColourList &list) {
             // An angle of -120 is one notch downwards, which moves the list one entry on.
             QWheelEvent wheel(QPointF(5, 5), list.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(&list, &wheel);
         }},
        {"ArrowDown", [](ColourList &list) { Keys::Click(&list, Qt::Key_Down); }},
    };
    QWidget parent;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ColourList list(*program, 0, QStringLiteral("(Default)"), QStringLiteral(" BGCOLOR=\""), &parent);
        // Starts on the entry just before "Custom", so that a single step lands on it.
        list.setCurrentIndex(16);
        bool pickerShown = false;
        // If a picker did open, its own event loop would hold up the step. The timer still fires
        // inside that loop, notes the picker and closes it, so the test fails instead of hanging.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&pickerShown] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == QLatin1String("frmColor")) {
                pickerShown = true;
                modal->close();
            }
        });
        closer.start();
        c.step(list);
        EXPECT_EQ(list.currentIndex(), 17);
        EXPECT_EQ(list.currentText(), QStringLiteral("Custom"));
        // Gives a picker opened by a queued call the chance to appear before the flag is read.
        processEvents();
        EXPECT_FALSE(pickerShown);
    }
}
} // namespace
