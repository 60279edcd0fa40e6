// SPDX-License-Identifier: GPL-3.0-or-later
// Files of open documents changed, touched, deleted or replaced by another program.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "editor/DiskWatch.h"

#include <QFile>
#include <QFileSystemWatcher>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

namespace
{
const QString Reload = QStringLiteral("%1 was changed by another program. Reload it and lose your changes?");
const QString Overwrite = QStringLiteral("%1 was changed by another program since it was opened. Overwrite it?");
const QString Gone = QStringLiteral("%1 is no longer on disk. Save it to keep it.");

class OutsideChanges : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        withoutPreview();
        mainWindow();
        path = writeFile(QStringLiteral("page.html"), "one\r\ntwo\r\nthree\r\n");
        OpenDocument(*program, path);
        processEvents();
        w = active();
        ASSERT_NE(w, nullptr);
        listen();
    }
    // Another program writes the file; what the watch makes of it has had its time.
    // A file that was gone has no watch to hear it come back (watched is false).
    void changeOnDisk(const QByteArray &bytes, bool watched = true)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        settle(watched);
    }
    // Waits for the watch's signal after a change on disk (a watch that misses one is given five
    // seconds); then the activation check runs as well, as it does whenever the window comes to the
    // front. Without a change on disk only the activation check runs.
    void settle(bool changedOnDisk = true)
    {
        if (changedOnDisk)
            Within(5000, [this] { return heard > handled; });
        handled = heard;
        program->disk->check(w);
        processEvents();
    }
    // Counts what the watch reports.
    void listen()
    {
        for (auto *watcher : program->disk->findChildren<QFileSystemWatcher *>()) {
            QObject::connect(watcher, &QFileSystemWatcher::fileChanged, [this] { ++heard; });
            QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, [this] { ++heard; });
        }
    }
    int heard = 0, handled = 0;
    QString text() const { return w->Text1->allText(); }
    QStringList messages() const
    {
        QStringList texts;
        for (const Asked &a : prompts.messages())
            texts.append(a.text);
        return texts;
    }

    QString path;
    frmNotePad *w = nullptr;
};
} // namespace

TEST_F(OutsideChanges, AnUnmodifiedDocumentReloadsInPlaceAsOneUndoStep)
{
    w->Text1->setSelStart(text().indexOf(QStringLiteral("three")) + 2); // "th|ree"
    changeOnDisk("one\ntwo changed\nthree\nfour\n");                    // LF breaks now

    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(text(), QStringLiteral("one\r\ntwo changed\r\nthree\r\nfour"));
    EXPECT_FALSE(modified(w));
    EXPECT_EQ(w->format().breaks, LineBreakStyle::Lf);
    EXPECT_EQ(w->Text1->caretLine(), 2);
    EXPECT_EQ(w->Text1->caretColumn(), 2);
    // Saving now writes no question and keeps the new line breaks.
    SaveDocument(*program);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("one\ntwo changed\nthree\nfour\n"));

    changeOnDisk("one\ntwo\n");
    ASSERT_TRUE(w->Text1->canUndo());
    w->Text1->undo();
    EXPECT_EQ(text(), QStringLiteral("one\r\ntwo changed\r\nthree\r\nfour"));
    EXPECT_TRUE(modified(w));
}

TEST_F(OutsideChanges, TouchesAndTheProgramsOwnSavesAreNoChange)
{
    // Touched: a new time, the same contents.
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), nullptr), 0);
    settle();
    // Saved by the program, which puts a new file in place of the old one.
    w->Text1->replaceSelection(QStringLiteral("new "));
    SaveDocument(*program);
    settle(false);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(modified(w));
    EXPECT_FALSE(w->Text1->canUndo());
    // The watch is on the new file: a later change is still noticed.
    changeOnDisk("after the save\r\n");
    EXPECT_EQ(text(), QStringLiteral("after the save"));
    EXPECT_TRUE(messages().isEmpty());
}

namespace
{
struct stat StatOf(const QString &path)
{
    struct stat st {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Another program rewrites the file, keeping its size, and puts its old times back (as touch -r,
// cp -p and tools that restore times do): in place, or as a new file renamed over it.
void RewriteKeepingTheLook(const QString &path, const QByteArray &bytes, bool inPlace)
{
    const struct stat before = StatOf(path);
    const QString target = inPlace ? path : path + QStringLiteral(".new");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0), 0);
    if (!inPlace) {
        ASSERT_EQ(::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    }
}
} // namespace

// Right after a save, another program rewrites the file with the same size and time: the next
// Save asks before writing over it, whether the file was rewritten in place or replaced.
TEST_F(OutsideChanges, ARewriteRightAfterASaveIsNotWrittenOver)
{
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        prompts.asked.clear();
        w->Text1->setSelStart(0);
        w->Text1->replaceSelection(QStringLiteral("s"));
        SaveDocument(*program);
        ASSERT_TRUE(messages().isEmpty());
        QByteArray other = readFile(path);
        other[0] = other[0] == 'X' ? 'Y' : 'X';
        RewriteKeepingTheLook(path, other, inPlace);
        // Typed in at once, and saved: no event has been handled in between.
        w->Text1->replaceSelection(QStringLiteral("t"));
        prompts.answers = {Answer::No};
        SaveDocument(*program);
        EXPECT_EQ(messages(), QStringList{Overwrite.arg(path)});
        EXPECT_EQ(readFile(path), other);
        // Written over when the user says so, for the next round.
        prompts.answers = {Answer::Yes};
        SaveDocument(*program);
        EXPECT_FALSE(modified(w));
    }
}

// A rewrite that keeps the size and the time is seen by the watch too: an unmodified document
// takes the new text.
TEST_F(OutsideChanges, ARewriteThatKeepsTheSizeAndTimeIsReloaded)
{
    // The rewrite comes a tick of the file system's clock after the file was read, as it would.
    const qint64 read = qint64(StatOf(path).st_ctim.tv_sec) * 1000000000 + StatOf(path).st_ctim.tv_nsec;
    const QString probe = dir.filePath(QStringLiteral("probe"));
    ASSERT_TRUE(Within(5000, [&] {
        QFile f(probe);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.close();
        const struct stat st = StatOf(probe);
        return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec > read;
    }));
    RewriteKeepingTheLook(path, "one\r\ntwo\r\nTHREE\r\n", true);
    settle();
    EXPECT_EQ(text(), QStringLiteral("one\r\ntwo\r\nTHREE"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(modified(w));
}

TEST_F(OutsideChanges, AModifiedDocumentAsksBeforeReloadingAndBeforeOverwriting)
{
    struct Case {
        const char *name;
        Answer reload;
        Answer overwrite; // when the reload was refused
    } cases[] = {
        {"reloaded", Answer::Yes, Answer::No},
        {"kept, overwrite refused", Answer::No, Answer::No},
        {"kept, overwritten", Answer::No, Answer::Yes},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.asked.clear();
        const QByteArray outside = "outside " + QByteArray::number(++round) + "\r\n";
        w->Text1->setSelStart(0);
        w->Text1->replaceSelection(QStringLiteral("typed "));
        const QString typed = text();
        prompts.answers = {c.reload};
        changeOnDisk(outside);
        ASSERT_EQ(messages(), QStringList{Reload.arg(path)});
        if (c.reload == Answer::Yes) {
            EXPECT_EQ(text(), QString::fromUtf8(outside.chopped(2)));
            EXPECT_FALSE(modified(w));
            w->Text1->undo();
            EXPECT_EQ(text(), typed);
            SaveDocument(*program); // the document matched the file: no question
            EXPECT_EQ(messages().size(), 1);
            continue;
        }
        EXPECT_EQ(text(), typed);
        EXPECT_TRUE(modified(w));
        // The same change is not asked about again when the window comes to the front.
        settle(false);
        EXPECT_EQ(messages().size(), 1);
        prompts.answers = {c.overwrite};
        SaveDocument(*program);
        ASSERT_EQ(messages().size(), 2);
        EXPECT_EQ(messages()[1], Overwrite.arg(path));
        if (c.overwrite == Answer::Yes) {
            EXPECT_EQ(readFile(path), typed.toUtf8() + "\r\n");
            EXPECT_FALSE(modified(w));
        } else {
            EXPECT_EQ(readFile(path), outside);
            EXPECT_TRUE(modified(w));
            // Saved later, it asks again; this time the text goes to disk.
            prompts.answers = {Answer::Yes};
            SaveDocument(*program);
            EXPECT_EQ(messages().size(), 3);
            EXPECT_EQ(readFile(path), typed.toUtf8() + "\r\n");
        }
    }
}

TEST_F(OutsideChanges, AFileGoneFromDiskLeavesTheTextModifiedWithOneMessagePerChange)
{
    ASSERT_TRUE(QFile::remove(path));
    settle();
    settle(false);
    EXPECT_EQ(messages(), QStringList{Gone.arg(path)});
    EXPECT_EQ(text(), QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_TRUE(modified(w));

    // Back as it was (no question: it holds the document's text), then replaced by a folder: a
    // second change, a second message.
    changeOnDisk("one\r\ntwo\r\nthree\r\n", false);
    EXPECT_EQ(messages().size(), 1);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    settle(false);
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().last(), Gone.arg(path));
    EXPECT_TRUE(modified(w));
}
