// SPDX-License-Identifier: GPL-3.0-or-later
// The preview never dies of the page it shows: a script that never ends, or a renderer that is
// killed, is recovered from at the next update, and the editor goes on meanwhile. Every answer is
// read from the engine.
#include "support/PageScript.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/preview/PreviewPane.h"
#include "editor/preview/frmBrowser.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>

#include <csignal>

namespace
{
const QByteArray Loop = "<!DOCTYPE html>\n<p>before</p><script>for(;;){}</script>\n";

// A renderer process that is gone (or no more than a zombie waiting to be collected).
bool ProcessGone(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = status.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

class PreviewRecovery : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        mainWindow();
    }
    frmNotePad *open(const QByteArray &text)
    {
        OpenDocument(*program, writeFile(QStringLiteral("page.html"), text));
        return active();
    }
    void setText(frmNotePad *w, const QString &text)
    {
        w->Text1->setSelStart(0);
        w->Text1->setSelLength(w->Text1->textLength());
        w->Text1->replaceSelection(text);
    }
    // The text of the element with this id, as the engine shows it, once it is the expected one.
    bool shows(frmNotePad *w, const QString &id, const QString &expected, int ms = 20000)
    {
        return Within(ms, [&] {
            const auto text = RunScript(w->browser->page(),
                                        QStringLiteral("(function(){var e=document.getElementById('%1');"
                                                       "return e?e.textContent:'';})()")
                                            .arg(id),
                                        500);
            return text && text->toString() == expected;
        });
    }
    qint64 rendererOf(frmNotePad *w) { return w->browser->page()->renderProcessPid(); }
};
} // namespace

// The loop is typed, then the whole text replaced by a plain page: the preview shows it, and the
// renderer that was stuck in the loop is gone.
TEST_F(PreviewRecovery, PageWithAnEndlessLoopThenAPlainPage)
{
    frmNotePad *w = open("<!DOCTYPE html>\n<h1 id=\"h\">first</h1>\n");
    ASSERT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("first")));
    setText(w, QString::fromLatin1(Loop));
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(Within(15000, [&] { return !updates.isEmpty(); })) << "the loop page was never shown";
    const qint64 hung = rendererOf(w);
    ASSERT_GT(hung, 0);

    // Keys typed while the page hangs reach the text box at once.
    w->Text1->setSelStart(0);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(w->Text1, &press);
    EXPECT_TRUE(w->Text1->allText().startsWith(QLatin1Char('x')));

    setText(w, QStringLiteral("<!DOCTYPE html>\n<h1 id=\"h\">Fixed page</h1>"));
    EXPECT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("Fixed page"))) << "the preview stayed dead";
    EXPECT_TRUE(Within(5000, [&] { return ProcessGone(hung); })) << "the hung renderer is still there";
}

// A page that hangs as it loads is ended a moment later, so it does not keep a core busy until the
// next change; a notice stands in for it.
TEST_F(PreviewRecovery, PageThatHangsOnEveryLoadIsEndedAfterEachUpdate)
{
    frmNotePad *w = open(Loop);
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(Within(15000, [&] { return !updates.isEmpty(); }));
    QSignalSpy recovered(w->findChild<PreviewPane *>(), &PreviewPane::recovered);
    ASSERT_TRUE(Within(15000, [&] { return !recovered.isEmpty(); })) << "the hanging page was never ended";
    EXPECT_TRUE(Within(5000, [&] {
        const auto text = RunScript(w->browser->page(), QStringLiteral("document.body.textContent"), 500);
        return text && text->toString().contains(QStringLiteral("stopped answering"));
    }));
    const qint64 notice = rendererOf(w);
    // The next change tries again, and the page is ended again.
    w->Text1->replaceSelection(QStringLiteral(" "));
    ASSERT_TRUE(Within(15000, [&] { return recovered.size() >= 2; })) << "the second hang was not ended";
    EXPECT_TRUE(Within(5000, [&] { return notice <= 0 || ProcessGone(notice) || rendererOf(w) != notice; }));
}

TEST_F(PreviewRecovery, RendererKilledFromOutsideRecoversAtTheNextUpdate)
{
    frmNotePad *w = open("<!DOCTYPE html>\n<h1 id=\"h\">alive</h1>\n");
    ASSERT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("alive")));
    const qint64 pid = rendererOf(w);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(Within(5000, [&] { return ProcessGone(pid); }));
    setText(w, QStringLiteral("<!DOCTYPE html>\n<h1 id=\"h\">after the kill</h1>"));
    EXPECT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("after the kill")));
}

// The answer to a question the pane gave up on (both deadlines passed while this process was busy,
// the answer already on its way) is dropped; it used to end the program.
TEST_F(PreviewRecovery, AnswerAfterTheDeadlinesIsDropped)
{
    frmNotePad *w = open("<!DOCTYPE html>\n<h1 id=\"h\">first</h1>\n");
    ASSERT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("first")));
    auto *deadline = w->findChild<QTimer *>(QStringLiteral("answerDeadline"));
    ASSERT_NE(deadline, nullptr);
    for (int round = 0; round < 5; ++round) {
        w->Text1->setText(QStringLiteral("<!DOCTYPE html>\n<h1 id=\"h\">round %1</h1>\n").arg(round));
        w->UpdatePreview(); // asks the page where it stands
        // The page answers at once, but this process is too busy to hear it before both deadlines.
        QThread::msleep(200);
        QMetaObject::invokeMethod(deadline, "timeout");
        QThread::msleep(200);
        QMetaObject::invokeMethod(deadline, "timeout");
        ASSERT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("round %1").arg(round)));
    }
}

// Windows keep apart: each preview has a renderer of its own. While the page of one of two tiled
// windows loops, is ended and shows its notice, the other is typed into, and each of its updates
// shows the new text; its renderer is never ended and it never shows the notice.
TEST_F(PreviewRecovery, PageThatLoopsInOneTiledWindowLeavesTheOtherAlone)
{
    OpenDocument(*program, writeFile(QStringLiteral("other.html"), "<!DOCTYPE html>\n<h1 id=\"h\">other</h1>\n"));
    frmNotePad *other = active();
    frmNotePad *w = open("<!DOCTYPE html>\n<h1 id=\"h\">first</h1>\n");
    mdi->tile();
    ASSERT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("first")));
    ASSERT_TRUE(shows(other, QStringLiteral("h"), QStringLiteral("other")));
    const qint64 otherRenderer = rendererOf(other);
    EXPECT_NE(otherRenderer, rendererOf(w));
    QSignalSpy otherRecovered(other->findChild<PreviewPane *>(), &PreviewPane::recovered);
    QSignalSpy hungRecovered(w->findChild<PreviewPane *>(), &PreviewPane::recovered);

    setText(w, QString::fromLatin1(Loop));
    auto showsNotice = [](frmNotePad *window) {
        const auto text = RunScript(window->browser->page(), QStringLiteral("document.body.textContent"), 500);
        return text && text->toString().contains(QStringLiteral("stopped answering"));
    };
    // Typed into while the other page loops, is ended, loops again and gives way to the notice.
    for (int round = 0; round < 6 && !showsNotice(w); ++round) {
        const QString typed = QStringLiteral("typed %1").arg(round);
        setText(other, QStringLiteral("<!DOCTYPE html>\n<h1 id=\"h\">%1</h1>").arg(typed));
        EXPECT_TRUE(shows(other, QStringLiteral("h"), typed, 8000)) << "the other preview stalled";
        EXPECT_FALSE(showsNotice(other));
    }
    ASSERT_TRUE(Within(30000, [&] { return showsNotice(w); })) << "the hung page was never ended";
    EXPECT_FALSE(hungRecovered.isEmpty());
    EXPECT_TRUE(otherRecovered.isEmpty()) << "the other preview was ended with the hung page";
    EXPECT_EQ(rendererOf(other), otherRenderer);
    EXPECT_FALSE(ProcessGone(otherRenderer));
    setText(other, QStringLiteral("<!DOCTYPE html>\n<h1 id=\"h\">last</h1>"));
    EXPECT_TRUE(shows(other, QStringLiteral("h"), QStringLiteral("last"), 8000));
    setText(w, QStringLiteral("<!DOCTYPE html>\n<h1 id=\"h\">Fixed page</h1>"));
    EXPECT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("Fixed page")));
}

// View Page of a page whose script never ends: closing the window ends its renderer.
TEST_F(PreviewRecovery, ViewPageOfAHungPageEndsItWhenClosed)
{
    const QString path = writeFile(QStringLiteral("loop.html"), Loop);
    program->ViewPageURL = QUrl::fromLocalFile(path).toString();
    auto *window = new frmBrowser(*program);
    window->show();
    qint64 pid = 0;
    ASSERT_TRUE(Within(15000, [&] {
        pid = window->browser->page()->renderProcessPid();
        return pid > 0;
    }));
    processEvents();
    window->close();
    EXPECT_TRUE(Within(5000, [&] { return ProcessGone(pid); })) << "the hung page's renderer is still there";
}

// A page that guards against being left (beforeunload) once the user has clicked in it: the
// preview still moves on to the new text at every update, while the page's own confirm() is
// answered no as before.
TEST_F(PreviewRecovery, LeaveGuardNeverHoldsThePreview)
{
    frmNotePad *w = open("<!DOCTYPE html>\n<h1 id=\"h\">guarded</h1><p id=\"c\"></p><script>\n"
                         "addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = 'stay'; });\n"
                         "document.getElementById('c').textContent = confirm('really?') ? 'yes' : 'no';\n"
                         "</script>\n");
    ASSERT_TRUE(shows(w, QStringLiteral("c"), QStringLiteral("no")));
    // A click in the page gives it the user's activation, without which no guard is asked about.
    QWidget *input = w->browser->focusProxy();
    ASSERT_NE(input, nullptr);
    const QPoint at(10, 10);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, input->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(input, &click);
    }
    ASSERT_TRUE(Within(5000, [&] {
        const auto active =
            RunScript(w->browser->page(), QStringLiteral("navigator.userActivation.hasBeenActive"), 500);
        return active && active->toBool();
    }));
    for (const char *next : {"after one update", "after another"}) {
        setText(w, QStringLiteral("<!DOCTYPE html>\n<h1 id=\"h\">%1</h1><script>\n"
                                  "addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = 'x'; "
                                  "});\n</script>\n")
                       .arg(QLatin1String(next)));
        EXPECT_TRUE(shows(w, QStringLiteral("h"), QLatin1String(next))) << "the guard held the preview";
    }
}

// A big page that is busy for a while as it loads (its own script, its parsing) answers late but
// answers: it is not taken for a hung one, so its renderer is not ended and its place not lost.
TEST_F(PreviewRecovery, BigBusyPageIsNotEnded)
{
    QByteArray page = "<!DOCTYPE html>\n<p id=\"h\">busy</p><script>var t = Date.now();"
                      " while (Date.now() - t < 2500) {}</script>\n";
    const QByteArray filler = "<p>" + QByteArray(200, 'x') + "</p>\n";
    while (page.size() < 3 * 1024 * 1024)
        page += filler;
    frmNotePad *w = open(page);
    QSignalSpy recovered(w->findChild<PreviewPane *>(), &PreviewPane::recovered);
    ASSERT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("busy"), 30000));
    const qint64 renderer = rendererOf(w);
    // An update: the page is asked where it stands, and then loads and is busy again.
    w->Text1->setSelStart(0);
    w->Text1->replaceSelection(QStringLiteral(" "));
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(Within(15000, [&] { return !updates.isEmpty(); }));
    QTest::qWait(8000); // past two allowances of a small page, busy twice over
    EXPECT_TRUE(recovered.isEmpty()) << "a busy page was taken for a hung one";
    EXPECT_EQ(rendererOf(w), renderer);
    EXPECT_TRUE(shows(w, QStringLiteral("h"), QStringLiteral("busy"), 5000));
}
