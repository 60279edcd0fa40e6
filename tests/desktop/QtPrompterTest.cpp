// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box behind the program's questions, where the window it stands over goes away
// while the box waits for an answer.
#include "desktop/QtPrompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Shows a dialog, makes it the active window, and runs `whileAsking` once the box is up.
struct Asking {
    QPointer<QDialog> window = new QDialog;
    bool boxShown = false;
    bool ownedByWindow = false; // the box was a child of the window when it showed

    Asking()
    {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    ~Asking() { delete window.data(); }

    Answer ask(Buttons buttons, const std::function<void()> &whileAsking)
    {
        QTimer poll;
        poll.setInterval(10);
        // The closing step below belongs to this question only: one still pending when it has been
        // answered must not close the next test case's box.
        QObject thisQuestion;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            boxShown = true;
            ownedByWindow = window && box->parentWidget() == window.data();
            whileAsking();
            // Whatever the step left standing is closed by its close box, so the test never hangs.
            QTimer::singleShot(50, &thisQuestion, [] {
                if (QWidget *still = QApplication::activeModalWidget())
                    still->close();
            });
        });
        poll.start();
        QtPrompter prompter;
        return prompter.message(QStringLiteral("Do you want to save the changes?"), buttons, Icon::Exclamation);
    }
};

TEST(QtPrompter, WindowDestroyedUnderAWaitingBoxCountsAsItsCloseBox)
{
    const struct {
        Buttons buttons;
        Answer expected;
    } cases[] = {{Buttons::OK, Answer::OK}, {Buttons::YesNo, Answer::No}, {Buttons::YesNoCancel, Answer::Cancel}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.buttons));
        Asking asking;
        QPointer<QDialog> window = asking.window;
        const Answer answer = asking.ask(c.buttons, [window] { delete window.data(); });
        EXPECT_TRUE(asking.boxShown);
        EXPECT_TRUE(asking.ownedByWindow);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(answer, c.expected);
    }
}

// A window closed in the same step that asks (its deletion still pending) is not the box's owner:
// the box's own event loop would carry out that deletion and take the question with it.
TEST(QtPrompter, BoxDoesNotStandOverAWindowThatHasClosed)
{
    Asking asking;
    Answer answer = Answer::OK;
    QTimer::singleShot(0, qApp, [&] {
        asking.window->close();
        // On a real desktop the window manager moves the activation only later.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(asking.window);
        QT_WARNING_POP
        ASSERT_EQ(QApplication::activeWindow(), asking.window.data());
        answer = asking.ask(Buttons::YesNo, [&] {
            if (QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return asking.boxShown && asking.window.isNull(); }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(asking.ownedByWindow);
    EXPECT_EQ(answer, Answer::Yes);
}

// A message quotes the user's text as it is: a tag in it is shown, not read as a paragraph break.
TEST(QtPrompter, MessagesArePlainText)
{
    const QString text = QStringLiteral("Cannot find \"<p>\"\r\n<b>line</b> & more");
    const QString detail = QStringLiteral("/site/<b>bold</b>.html\nAn untitled document");
    QString shown, shownDetail;
    Qt::TextFormat format = Qt::AutoText, detailFormat = Qt::AutoText;
    QTimer::singleShot(0, qApp, [&] {
        const bool up = QTest::qWaitFor(
            [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }, 5000);
        EXPECT_TRUE(up);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            format = box->textFormat();
            shownDetail = box->informativeText();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
                detailFormat = label->textFormat();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QtPrompter prompter;
    EXPECT_EQ(prompter.message(text, Buttons::OK, Icon::Exclamation, detail), Answer::OK);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QStringLiteral("Cannot find \"<p>\"\n<b>line</b> & more"));
    // The names below the question too.
    EXPECT_EQ(shownDetail, detail);
    EXPECT_EQ(detailFormat, Qt::PlainText);
}

// The Open dialog takes a name that is not there: the program then says it cannot open the file.
TEST(QtPrompter, OpenDialogTakesAFileThatIsNotThere)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.html"));
    bool anyFile = false;
    QTimer poll;
    poll.setInterval(10);
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // A box saying the file is not there: the dialog refused the name.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->close();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        if (tries++ == 0) {
            anyFile = dialog->fileMode() == QFileDialog::AnyFile;
            // The name typed into the dialog's name box, then its Open button.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("gone.html"));
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject(); // still open: the name was refused
        }
    });
    poll.start();
    QtPrompter prompter;
    const auto chosen = prompter.openFile({QStringLiteral("Open"), QStringLiteral("All Files (*)"), dir.path(), {}});
    poll.stop();
    EXPECT_TRUE(anyFile);
    EXPECT_EQ(chosen, std::optional<QString>(missing));
}

// A folder holding a file whose name is not UTF-8: Qt's listing leaves it out, and the dialog says
// so under its list, naming it; in a folder without one, it says nothing.
TEST(QtPrompter, OpenDialogTellsOfNamesItCannotList)
{
    QTemporaryDir dir;
    QTemporaryDir plain;
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.html";
    ASSERT_EQ(::close(::open(latin1.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    QFile ok(dir.filePath(QStringLiteral("ok.html")));
    ASSERT_TRUE(ok.open(QIODevice::WriteOnly));
    QString shown;
    bool shownInPlain = true;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *note = dialog->findChild<QLabel *>(QStringLiteral("unusableNames"));
        if (!note) {
            dialog->reject();
            return;
        }
        if (shown.isEmpty()) {
            shown = note->isVisible() ? note->text() : QStringLiteral("(hidden)");
            dialog->setDirectory(plain.path());
            return;
        }
        shownInPlain = note->isVisible();
        dialog->reject();
    });
    poll.start();
    QtPrompter prompter;
    prompter.openFile({QStringLiteral("Open"), QStringLiteral("All Files (*)"), dir.path(), {}});
    poll.stop();
    EXPECT_EQ(shown, QStringLiteral("Not listed: 1 file here whose name is not valid UTF-8 (caf\uFFFD.html). Tagsmith "
                                    "cannot use such a name: rename the file to a UTF-8 name to open it."));
    EXPECT_FALSE(shownInPlain);
}

} // namespace
