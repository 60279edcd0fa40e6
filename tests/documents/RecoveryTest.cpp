// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies of unsaved documents: written while the user types, removed when the document is
// saved or closed, offered back at the next start when the Tagsmith that wrote them is gone.
#include "support/ChildMode.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "core/files/RecoveryCopy.h"
#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "editor/EditorStatusBar.h"
#include "editor/RecoveryKeeper.h"
#include "platform/ProcessProbe.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace
{
class RecoveryCopies : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toLocal8Bit());
        prepareEmptyDocuments();
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        for (QProcess *p : children) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
    }
    QString copyOf(frmNotePad *w) const { return Recovery::fileFor(ProcessProbe::currentPid(), w->slot()); }
    std::optional<RecoveryCopy> readCopy(const QString &file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? DecodeRecoveryCopy(in.readAll()) : std::nullopt;
    }
    static void type(frmNotePad *w, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w->Text1, &press);
        }
    }
    // The id of a process that has ended: a Tagsmith that died.
    static qint64 deadPid()
    {
        QProcess p;
        p.start(QStringLiteral("true"), {});
        p.waitForFinished();
        return p.processId() > 0 ? p.processId() : 999999;
    }
    // Leaves a dead Tagsmith's copies behind, as files.
    void leave(qint64 pid, int slot, const QByteArray &bytes)
    {
        QDir().mkpath(Recovery::instanceFolder(pid));
        QFile out(Recovery::fileFor(pid, slot));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QList<QProcess *> children;
};
} // namespace

TEST_F(RecoveryCopies, TypingKeepsACopyThatNeverLagsMoreThanTwoSeconds)
{
    const QString page = writeFile(QStringLiteral("page.html"), "start\n");
    OpenDocument(*program, page);
    frmNotePad *w = active();
    w->Text1->setSelStart(w->Text1->textLength());
    // The text as it stood after each key, and when.
    QList<QPair<qint64, QByteArray>> history;
    QElapsedTimer clock;
    clock.start();
    int checked = 0;
    for (int key = 0; key < 30; ++key) {
        type(w, QString(QChar(u'a' + key % 26)));
        history.append({clock.elapsed(), w->Text1->bytes()});
        Within(150, [] { return false; });
        const auto copy = readCopy(copyOf(w));
        if (clock.elapsed() < 2000)
            continue;
        ASSERT_TRUE(copy.has_value()) << "no copy " << clock.elapsed() << " ms after the first key";
        // The copy holds the text as it was after some key; the keys typed since are what it lacks,
        // and the first of them was typed no more than two seconds ago.
        qsizetype shown = -1;
        for (qsizetype i = 0; i < history.size(); ++i)
            if (history[i].second == copy->text)
                shown = i;
        ASSERT_GE(shown, 0) << "the copy holds text that was never in the text box";
        if (shown + 1 < history.size()) {
            EXPECT_LE(clock.elapsed() - history[shown + 1].first, 2000) << "the copy is more than two seconds behind";
        }
        ++checked;
    }
    EXPECT_GT(checked, 5);
    const auto copy = readCopy(copyOf(w));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->path, page);
    EXPECT_EQ(copy->format.breaks, LineBreakStyle::Lf);
}

TEST_F(RecoveryCopies, CopyGoesWhenTheDocumentIsSavedOrClosedAndStaysOnCancel)
{
    frmNotePad *saved = nullptr;
    OpenDocument(*program, writeFile(QStringLiteral("a.html"), "a\r\n"));
    saved = active();
    type(saved, QStringLiteral("x"));
    ASSERT_TRUE(Within(5000, [&] { return QFile::exists(copyOf(saved)); }));
    SaveDocument(*program);
    program->recovery->flush();
    EXPECT_FALSE(QFile::exists(copyOf(saved)));

    OpenDocument(*program, writeFile(QStringLiteral("b.html"), "b\r\n"));
    frmNotePad *closed = active();
    const QString file = copyOf(closed);
    type(closed, QStringLiteral("y"));
    prompts.answers = {Answer::Cancel, Answer::No};
    closed->close();
    program->recovery->flush();
    EXPECT_TRUE(QFile::exists(file)) << "Cancel keeps the document, and its copy";
    closed->close();
    processEvents();
    program->recovery->flush();
    EXPECT_FALSE(QFile::exists(file)) << "closed without saving by the user's choice";
}

TEST_F(RecoveryCopies, FolderThatCannotBeMadeIsSaidOnceAndTypingGoesOn)
{
    QDir().mkpath(QFileInfo(Recovery::folder()).absolutePath());
    ASSERT_TRUE(WriteAll(Recovery::folder(), "a file where the folder should be"));
    NewDocument(*program);
    frmNotePad *w = active();
    for (int i = 0; i < 3; ++i) {
        type(w, QStringLiteral("z"));
        Within(1500, [] { return false; });
        program->recovery->flush();
        processEvents();
    }
    EXPECT_EQ(w->Text1->allText(), QStringLiteral("zzz"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(QStringLiteral("Tagsmith cannot keep recovery copies")));
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Exclamation);
}

TEST_F(RecoveryCopies, DeadInstancesCopiesAreOfferedAndYesOpensThemModified)
{
    const qint64 dead = deadPid();
    const QString page = writeFile(QStringLiteral("page.html"), "on disk\n");
    leave(dead, 1,
          EncodeRecoveryCopy(
              {page, TextFormat{Encoding::utf8(), LineBreakStyle::Lf, false}, "R\xC3\xA9sum\xC3\xA9 typed\r\nline"}));
    leave(dead, 2, EncodeRecoveryCopy({QString(), TextFormat{}, "untitled work"}));
    leave(dead, 3, "not a recovery copy at all");

    prompts.answers = {Answer::Yes};
    OfferRecovery(*program);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Tagsmith was closed without saving some documents. Recover them?"));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::YesNo);
    // It names what it would bring back.
    EXPECT_EQ(prompts.messages()[0].detail, page + QStringLiteral("\nAn untitled document"));
    const auto windows = editors();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->caption(), page);
    EXPECT_EQ(windows[0]->Text1->allText(), QStringLiteral("R\u00e9sum\u00e9 typed\r\nline"));
    EXPECT_TRUE(modified(windows[0]));
    EXPECT_TRUE(windows[1]->caption().startsWith(QStringLiteral("Untitled:")));
    EXPECT_EQ(windows[1]->Text1->allText(), QStringLiteral("untitled work"));
    EXPECT_TRUE(modified(windows[1]));
    // Saved where it belongs, in its own encoding and line breaks.
    mdi->activateEditor(windows[0]);
    SaveDocument(*program);
    EXPECT_EQ(readFile(page), QByteArray("R\xC3\xA9sum\xC3\xA9 typed\nline\n"));
    // The dead instance's copies are gone; the unreadable one is kept aside.
    EXPECT_FALSE(QDir(Recovery::instanceFolder(dead)).exists());
    EXPECT_EQ(QDir(Recovery::unreadableFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(RecoveryCopies, NoDeletesTheCopiesAndARunningInstancesCopiesAreLeftAlone)
{
    const qint64 dead = deadPid();
    leave(dead, 1, EncodeRecoveryCopy({QString(), TextFormat{}, "lost on purpose"}));
    // Another Tagsmith (this very program, started again) is running with copies of its own.
    auto *running = new QProcess;
    children.append(running);
    running->setProgram(QCoreApplication::applicationFilePath());
    running->setArguments(ChildArguments("RunningInstance"));
    running->start();
    ASSERT_TRUE(running->waitForStarted());
    ASSERT_TRUE(Within(10000, [&] { return ProcessProbe::isRunningInstance(running->processId()); }));
    leave(running->processId(), 1, EncodeRecoveryCopy({QString(), TextFormat{}, "still being typed"}));

    prompts.answers = {Answer::No};
    OfferRecovery(*program);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_FALSE(QDir(Recovery::instanceFolder(dead)).exists());
    EXPECT_TRUE(QFile::exists(Recovery::fileFor(running->processId(), 1)));

    // With only a running instance's copies there is nothing to offer.
    prompts.asked.clear();
    OfferRecovery(*program);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// The running instance of the test above: waits until it is ended.
TEST_CHILD(RunningInstance)
{
    QThread::sleep(60);
    return 0;
}

// Copies keep the document's encoding: a legacy page comes back as the text it showed and is saved
// in its own bytes, also from a copy that an earlier version wrote while it held such pages as
// ISO-8859-1, one byte a character.
TEST_F(RecoveryCopies, LegacyPagesComeBackInTheirEncoding)
{
    const qint64 dead = deadPid();
    const QString earlier = writeFile(QStringLiteral("earlier.html"), "on disk\r\n");
    const QString russian = writeFile(QStringLiteral("russian.html"), "on disk\n");
    leave(dead, 1,
          "Tagsmith recovery copy 1\npath: " + earlier.toUtf8() +
              "\nencoding: ISO-8859-1\nline breaks: CR LF\nbyte-order mark: no\nlength: 7\n\n\x93q\x94 \xE9\x80\x81");
    leave(dead, 2,
          EncodeRecoveryCopy({russian, TextFormat{*Encoding::fromLabel("koi8-r"), LineBreakStyle::Lf, false},
                              "\xD0\x9F\xD1\x80\xD0\xB8\r\nok"}));
    prompts.answers = {Answer::Yes};
    OfferRecovery(*program);
    const auto windows = editors();
    ASSERT_EQ(windows.size(), 2);
    const struct {
        QString text, panel, path;
        QByteArray saved;
    } expected[] = {
        {QStringLiteral("\u201cq\u201d \u00e9\u20ac\u0081"), QStringLiteral("windows-1252, CR LF"), earlier,
         "\x93q\x94 \xE9\x80\x81\r\n"},
        {QStringLiteral("\u041f\u0440\u0438\r\nok"), QStringLiteral("koi8-r, LF"), russian, "\xF0\xD2\xC9\nok\n"},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(windows[i]->caption(), expected[i].path);
        EXPECT_EQ(windows[i]->Text1->allText(), expected[i].text);
        EXPECT_EQ(windows[i]->StatusBar->formatText(), expected[i].panel);
        mdi->activateEditor(windows[i]);
        SaveDocument(*program);
        EXPECT_EQ(readFile(expected[i].path), expected[i].saved);
    }
}

// The preview files a dead Tagsmith wrote beside its documents are deleted at the next start, but
// only those that are still preview files: a page the user has since saved under that name stays.
TEST_F(RecoveryCopies, DeadInstancesPreviewFilesAreDeleted)
{
    const qint64 dead = deadPid();
    const QString preview = dir.filePath(QStringLiteral("left.html.tmp"));
    const QString users = dir.filePath(QStringLiteral("mine.html.tmp"));
    writeFile(QStringLiteral("left.html.tmp"), PreviewHeader(preview).toUtf8() + "\r\n<p>old preview</p>\r\n");
    writeFile(QStringLiteral("mine.html.tmp"), "<p>the user's own file</p>");
    QDir().mkpath(Recovery::instanceFolder(dead));
    QFile list(Recovery::previewListFor(dead));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QUrl::toPercentEncoding(preview, "/") + '\n' + QUrl::toPercentEncoding(users, "/") + '\n');
    list.close();

    OfferRecovery(*program);
    EXPECT_TRUE(prompts.asked.isEmpty()) << "no copies, nothing to ask";
    EXPECT_FALSE(QFile::exists(preview));
    EXPECT_EQ(readFile(users), QByteArray("<p>the user's own file</p>"));
    EXPECT_FALSE(QDir(Recovery::instanceFolder(dead)).exists());
}
