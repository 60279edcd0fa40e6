// SPDX-License-Identifier: GPL-3.0-or-later
// The typing rules of the small dialogs' boxes: digits only, and select-all on focus.
#include "insert/MarkupFixture.h"

#include "core/generate/ColourRules.h"
#include "insert/LineBoxRules.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>

TEST(AcceptDigitsOnly, DiscardsTypedNonDigitsButNotPaste)
{
    QLineEdit box;
    AcceptDigitsOnly(&box);
    box.show();
    Keys::Type(&box, QStringLiteral("1a- 2.x3"));
    EXPECT_EQ(box.text(), QStringLiteral("123"));
    Keys::Click(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    Keys::Click(&box, Qt::Key_Left);
    Keys::Click(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    // Ctrl-key combinations are discarded as their control codes are; paste through the menu is not.
    QApplication::clipboard()->setText(QStringLiteral("-4x"));
    Keys::Click(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("1-4x"));
}

TEST(SelectAllOnFocus, SelectsTheWholeValue)
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *box = new QLineEdit(QStringLiteral("250"), &window);
    SelectAllOnFocus(box);
    window.show();
    other->setFocus();
    box->setCursorPosition(1);
    box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->selectedText(), QStringLiteral("250"));
    Keys::Type(box, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));
}

namespace
{
// Counts the key presses that got past the typing rule: installed before the rule, it sees a key
// only after the rule let it through.
class KeysThrough : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::KeyPress;
        return false;
    }
};
} // namespace

// Keys that type no character reach the number boxes and the hex box as any box, and do there what
// they do in any box.
TEST(AcceptDigitsOnly, KeysThatTypeNoCharacterPass)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int cursor;           // where the cursor ends, from the end of "4096"
        const char *selected; // what ends selected
    } cases[] = {
        {"Ctrl+Left", Qt::Key_Left, ctrl, 0, ""},
        {"Ctrl+Right", Qt::Key_Right, ctrl, 4, ""},
        {"Ctrl+Shift+Left", Qt::Key_Left, ctrlShift, 0, "4096"},
        {"Ctrl+Shift+Right", Qt::Key_Right, ctrlShift, 4, ""},
        {"Ctrl+Home", Qt::Key_Home, ctrl, 4, ""}, // a one-line box has no start of document
        {"Ctrl+End", Qt::Key_End, ctrl, 4, ""},
        {"Ctrl+Shift+Home", Qt::Key_Home, ctrlShift, 4, ""},
        {"Ctrl+Insert", Qt::Key_Insert, ctrl, 4, ""},
    };
    QLineEdit digits, hex;
    KeysThrough digitsThrough, hexThrough;
    digits.installEventFilter(&digitsThrough);
    hex.installEventFilter(&hexThrough);
    AcceptDigitsOnly(&digits);
    AcceptTypedOnly(&hex, IsHexDigit);
    for (auto [box, through] : {std::pair{&digits, &digitsThrough}, std::pair{&hex, &hexThrough}}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            box->setText(QStringLiteral("4096"));
            box->setCursorPosition(4);
            const int before = through->count;
            Keys::Click(box, c.key, c.modifiers);
            EXPECT_EQ(through->count, before + 1);
            EXPECT_EQ(box->cursorPosition(), c.cursor);
            EXPECT_EQ(box->selectedText(), QLatin1String(c.selected));
            EXPECT_EQ(box->text(), QStringLiteral("4096"));
        }
        box->setSelection(1, 2);
        QApplication::clipboard()->clear();
        Keys::Click(box, Qt::Key_Insert, ctrl);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("09")) << "Ctrl+Insert copies";
        // Characters typed with Ctrl held are still no typing of digits.
        const int before = through->count;
        Keys::Click(box, Qt::Key_V, ctrl);
        Keys::Click(box, Qt::Key_A, ctrl);
        EXPECT_EQ(through->count, before);
    }
}

// Select-all comes with the focus from another control or a click, and with the first focus as the
// dialog opens; focus that only comes back (a context menu closed, the window active again) finds
// the caret where it was.
TEST(SelectAllOnFocus, OnlyWhenTheFocusComesFromElsewhere)
{
    const struct {
        const char *name;
        Qt::FocusReason reason;
        bool selects;
    } cases[] = {
        {"Tab", Qt::TabFocusReason, true},
        {"Backtab", Qt::BacktabFocusReason, true},
        {"click", Qt::MouseFocusReason, true},
        {"access key", Qt::ShortcutFocusReason, true},
        {"another control", Qt::OtherFocusReason, true},
        {"context menu closed", Qt::PopupFocusReason, false},
        {"menu bar left", Qt::MenuBarFocusReason, false},
        {"window active again", Qt::ActiveWindowFocusReason, false},
    };
    QLineEdit box(QStringLiteral("250"));
    SelectAllOnFocus(&box);
    auto focus = [&box](Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&box, &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(&box, &in);
        QCoreApplication::processEvents();
    };
    focus(Qt::ActiveWindowFocusReason); // the dialog opens with the focus here
    EXPECT_EQ(box.selectedText(), QStringLiteral("250"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        box.setCursorPosition(1);
        focus(c.reason);
        EXPECT_EQ(box.selectedText(), c.selects ? QStringLiteral("250") : QString());
        EXPECT_EQ(box.cursorPosition(), c.selects ? 3 : 1);
    }
    // Paste from the context menu goes in at the caret.
    box.setCursorPosition(1);
    focus(Qt::PopupFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("7"));
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("2750"));
}
