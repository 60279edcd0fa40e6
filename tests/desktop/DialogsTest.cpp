// SPDX-License-Identifier: GPL-3.0-or-later
// What every dialog of the program shares: Tab walks the controls in the order they stand on the
// screen, Enter presses the focused push button or else the default button, and the dialogs that
// stand in the middle of the screen do so wherever the main window is.
#include "insert/MarkupFixture.h"
#include "support/Within.h"

#include "app/frmAbout.h"
#include "insert/frmApplet.h"
#include "insert/frmColor.h"
#include "insert/frmPgProp.h"
#include "insert/frmSound.h"
#include "insert/frmTable.h"
#include "options/frmOptions.h"
#include "search/SearchDialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace
{
class Dialogs : public PageFixture
{
protected:
    void TearDown() override
    {
        owned.reset();
        PageFixture::TearDown();
    }
    // The dialog named, made as its command makes it, shown and active, the focus where it starts.
    QDialog *open(const QString &name)
    {
        QDialog *dialog = nullptr;
        if (name == QLatin1String("frmFind") || name == QLatin1String("frmReplace")) {
            ShowSearchDialog(*program,
                             name == QLatin1String("frmFind") ? SearchDialogKind::Find : SearchDialogKind::Replace);
            dialog = program->searchDialog.data();
        } else {
            dialog = make(name);
            owned.reset(dialog);
            dialog->show();
        }
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }
    QDialog *make(const QString &name)
    {
        if (name == QLatin1String("frmTable"))
            return new frmTable(*program, &mainWindow());
        if (name == QLatin1String("frmPgProp"))
            return new frmPgProp(*program, active(), &mainWindow());
        if (name == QLatin1String("frmSound"))
            return new frmSound(*program);
        if (name == QLatin1String("frmApplet"))
            return new frmApplet(*program);
        if (name == QLatin1String("frmColor"))
            return new frmColor(*program, &mainWindow());
        if (name == QLatin1String("frmOptions"))
            return new frmOptions(*program, &mainWindow());
        return new frmAbout(&mainWindow());
    }
    // Presses a key as the keyboard does: to the focused control.
    static void press(QDialog *dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = dialog->focusWidget();
        ASSERT_NE(focus, nullptr);
        Keys::Click(focus, key, modifiers);
        processEvents();
    }
    static QString focused(QDialog *dialog)
    {
        return dialog->focusWidget() ? dialog->focusWidget()->objectName() : QStringLiteral("<none>");
    }

    std::unique_ptr<QDialog> owned;
};
} // namespace

// Tab from each control goes to the next one on the screen: down a column of boxes before the
// column beside it, across a box and its button, the buttons last; Shift+Tab goes back.
TEST_F(Dialogs, TabWalksTheControlsInTheirOrderOnTheScreen)
{
    const struct {
        const char *dialog;
        std::function<void(QDialog *)> prepare; // shows what starts hidden or disabled
        QStringList order;
    } cases[] = {
        {"frmFind", nullptr, {"txtquery", "chkCase", "chkWhole", "cmdFind", "cmdCancel", "cmdReplace"}},
        {"frmReplace",
         nullptr,
         {"txtquery", "txtReplace", "chkCase", "chkWhole", "cmdFind", "cmdReplace", "cmdCancel", "cmdF"}},
        {"frmTable",
         [](QDialog *d) { d->findChild<QAbstractButton *>(QStringLiteral("cmdMode"))->click(); },
         {"txtRows", "txtColumns", "txtContents", "txtBW", "txtCP", "txtCS", "cmdOK", "cmdCancel", "cmdMode",
          "txtbgimage", "cmdBrowse", "cbocolor(0)", "cbocolor(1)", "cbocolor(2)", "cbocolor(3)"}},
        {"frmPgProp",
         [](QDialog *d) { d->findChild<QLineEdit *>(QStringLiteral("txtbgsound"))->setText(QStringLiteral("a.mid")); },
         {"txtTitle", "txtbgimage", "cmdBrowse", "cbocolor(0)", "cbocolor(1)", "cbocolor(2)", "cbocolor(3)",
          "cbocolor(4)", "txtbgsound", "cmdbrowse2", "txtLoop", "chkloop", "cmdOK", "cmdCancel"}},
        {"frmSound", nullptr, {"txtSRC", "cmdbrowse", "txtLoop", "chkloop", "chkauto", "cmdOK", "cmdCancel"}},
        {"frmApplet",
         nullptr,
         {"txtsource", "txtcodebase", "txtArchive", "txtmessage", "txtwidth", "txtheight", "cboalign", "txthspace",
          "txtvspace", "cmdOK", "cmdCancel"}},
        {"frmColor", nullptr, {"txtHex", "cmdOK", "cmdCancel"}},
        {"frmOptions", nullptr, {"TabStrip", "txtDir", "DirList", "cmdOK", "cmdCancel"}},
    };
    program->search.FindText = QStringLiteral("x"); // Find Next and Replace take the focus only then
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        QDialog *d = open(QLatin1String(c.dialog));
        if (c.prepare)
            c.prepare(d);
        d->findChild<QWidget *>(c.order.first())->setFocus(Qt::TabFocusReason);
        QStringList walked{focused(d)};
        for (qsizetype i = 1; i < c.order.size(); ++i) {
            press(d, Qt::Key_Tab);
            walked.append(focused(d));
        }
        EXPECT_EQ(walked, c.order);
        press(d, Qt::Key_Tab);
        EXPECT_EQ(focused(d), c.order.first()) << "Tab from the last control goes round to the first";
        press(d, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(d), c.order.last());
        d->close();
        processEvents();
    }
}

// Ctrl+R, "foo", Tab, "bar", then Replace three times: the replacement box had the typing.
TEST_F(Dialogs, ReplaceTakesWhatIsTypedAfterTabAsTheReplacement)
{
    setBox(QStringLiteral("^foo foo"));
    QDialog *d = open(QStringLiteral("frmReplace"));
    Keys::Type(d->focusWidget(), QStringLiteral("foo"));
    press(d, Qt::Key_Tab);
    Keys::Type(d->focusWidget(), QStringLiteral("bar"));
    for (int i = 0; i < 3; ++i)
        d->findChild<QAbstractButton *>(QStringLiteral("cmdReplace"))->click();
    EXPECT_EQ(box->allText(), QStringLiteral("bar bar"));
}

// Enter presses the push button that has the focus; with the focus elsewhere, the default button.
TEST_F(Dialogs, EnterPressesTheFocusedButtonElseTheDefault)
{
    const QString blank = QStringLiteral("^");
    const struct {
        const char *dialog;
        const char *focus;
        bool staysOpen;
        const char *after; // the document afterwards
        int questions;     // file dialogs and messages asked
    } cases[] = {
        {"frmTable", "cmdCancel", false, "^", 0},
        {"frmTable", "cmdMode", true, "^", 0},
        {"frmTable", "cmdBrowse", true, "^", 1},
        {"frmTable", "txtRows", false, "<table border=\"0\">", 0},
        {"frmPgProp", "cmdCancel", false, "^", 0},
        {"frmPgProp", "cmdbrowse2", true, "^", 1},
        {"frmPgProp", "txtTitle", false, "<html>", 0},
        {"frmSound", "cmdCancel", false, "^", 0},
        {"frmSound", "cmdbrowse", true, "^", 1},
        {"frmSound", "txtLoop", true, "^", 1}, // OK, which asks for the missing file name
        {"frmApplet", "cmdCancel", false, "^", 0},
        {"frmApplet", "txtwidth", true, "^", 1},
        {"frmColor", "txtHex", true, "^", 0}, // no default button
        {"frmColor", "cmdCancel", false, "^", 0},
        {"frmColor", "cmdOK", false, "^", 0},
        {"frmOptions", "cmdCancel", false, "^", 0},
        {"frmOptions", "txtDir", false, "^", 0},
        {"frmFind", "cmdCancel", false, "^", 0},
        {"frmFind", "chkCase", true, "^", 1}, // Find Next, which finds nothing
        {"frmReplace", "cmdCancel", false, "^", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.focus);
        setBox(blank);
        prompts.asked.clear();
        program->search.FindText = QStringLiteral("nowhere");
        QDialog *d = open(QLatin1String(c.dialog));
        if (QLatin1String(c.dialog) == QLatin1String("frmTable") &&
            QLatin1String(c.focus) == QLatin1String("cmdBrowse"))
            d->findChild<QAbstractButton *>(QStringLiteral("cmdMode"))->click();
        QWidget *target = d->findChild<QWidget *>(QLatin1String(c.focus));
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(d->focusWidget(), target);
        QPointer<QDialog> alive = d;
        press(d, Qt::Key_Return);
        EXPECT_EQ(alive && alive->isVisible(), c.staysOpen);
        if (QLatin1String(c.after) == QLatin1String("^"))
            EXPECT_EQ(boxPicture(), blank);
        else
            EXPECT_TRUE(box->allText().startsWith(QLatin1String(c.after))) << box->allText().toStdString();
        EXPECT_EQ(prompts.asked.size(), c.questions);
        if (alive)
            alive->close();
        processEvents();
    }
    // Toggled by Enter, the advanced area of the Table dialog shows.
    QDialog *table = open(QStringLiteral("frmTable"));
    QWidget *mode = table->findChild<QWidget *>(QStringLiteral("cmdMode"));
    mode->setFocus(Qt::TabFocusReason);
    press(table, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(table->findChild<QWidget *>(QStringLiteral("fraAdvanced"))->isVisible());
}

// Wherever the main window stands, these dialogs open in the middle of the screen; Options keeps
// one size whichever tab is in front.
TEST_F(Dialogs, CentredOnTheScreen)
{
    mainWindow().showNormal();
    mainWindow().setGeometry(10, 10, 300, 200);
    processEvents();
    const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
    for (const char *name : {"frmAbout", "frmOptions", "frmColor", "frmPgProp", "frmSound", "frmApplet"}) {
        SCOPED_TRACE(name);
        QDialog *d = open(QLatin1String(name));
        const QPoint centre = d->frameGeometry().center();
        // Within the window frame's width, which the platform adds once the window shows.
        EXPECT_LE(std::abs(centre.x() - middle.x()), 2) << centre.x();
        EXPECT_LE(std::abs(centre.y() - middle.y()), 2) << centre.y();
        d->close();
    }
    auto *options = static_cast<frmOptions *>(open(QStringLiteral("frmOptions")));
    EXPECT_EQ(options->minimumSize(), options->maximumSize());
    const QSize size = options->size();
    Child<QTabBar>(options, QStringLiteral("TabStrip"))->setCurrentIndex(1);
    processEvents();
    EXPECT_EQ(options->size(), size);
    EXPECT_TRUE(Child<QWidget>(options, QStringLiteral("picPanel1"))->isVisible());
    EXPECT_TRUE(options->rect().contains(Child<QWidget>(options, QStringLiteral("picPanel1"))->geometry()));
}
