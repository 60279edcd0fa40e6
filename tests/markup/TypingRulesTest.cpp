// SPDX-License-Identifier: GPL-3.0-or-later
// The typing rules of the small dialogs' boxes: digits only, and select-all on focus.
#include "markup/MarkupFixture.h"

#include "markup/TypingRules.h"

#include <QClipboard>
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
