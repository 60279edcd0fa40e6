// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, saving, recent files and closing, driven through the commands with a scripted prompter.
#include "support/ProgramFixture.h"

#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "documents/RecentFileItems.h"
#include "editor/EditorStatusBar.h"

#include <QAction>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
// Each test queues the paths, answers and inputs that the dialogs will hand back in prompts, runs
// a command or closes a window, then checks three things: what was asked, the bytes on disk, and
// the state of the editor windows. A queue must be filled before the command that uses it. What
// was asked piles up over a test, so later steps either count on from earlier messages or clear
// the record first. Editors are reached through the program's own window list, while the recent
// list and the window placement are read back from the settings store.
class Documents : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        withoutPreview();
        // The result is dropped here; the tests go on to use mdi directly without calling
        // mainWindow() first.
        mainWindow();
        cancelNewPageDialogs();
    }
    // Runs the command, lets queued events finish, and only then reads the active window. The
    // result is whatever window is active afterwards, so for a file that was refused it is not
    // proof that a window was opened.
    frmNotePad *open(const QString &path)
    {
        OpenDocument(*program, path);
        processEvents();
        return active();
    }
    // Reads the list from the settings store, not from the menus, so it shows what would be kept
    // after the program ends. The head of the list comes first.
    QStringList recent() const
    {
        QStringList paths;
        for (const auto &e : store->LoadSection(Key::RecentFiles))
            paths.append(e.second);
        return paths;
    }
    // The captions come in the order of editors(), which the tests compare with the order of
    // opening.
    QStringList captions()
    {
        QStringList result;
        for (frmNotePad *w : editors())
            result.append(w->caption());
        return result;
    }
    // Replaces the selection directly, without key events. With an empty text and nothing selected
    // the contents stay the same but the document is still marked as modified, which tests use to
    // force a real save.
    void type(frmNotePad *w, const QString &text) { w->Text1->replaceSelection(text); }
};

// The path goes in through arg(); the warning below has no placeholder and is compared as it
// stands.
const QString ReplaceQuestion = QStringLiteral("The file [%1] already exists.\r\nDo you want to replace it?");
const QString OpenWarning =
    QStringLiteral("The file you want to replace is currently open.\r\nPlease close the file and try again.");
const QString CloseQuestion = QStringLiteral("The text in [%1] has changed.\r\nDo you want to save the changes?");
} // namespace

TEST_F(Documents, FileNewNumbersUntitledWindowsAndEnablesTheToolbar)
{
    EXPECT_FALSE(mdi->toolbarButton(3)->isEnabled());
    EXPECT_TRUE(mdi->toolbarButton(2)->isEnabled());
    NewDocument(*program);
    NewDocument(*program);
    EXPECT_EQ(captions(), QStringList({QStringLiteral("Untitled:1"), QStringLiteral("Untitled:2")}));
    EXPECT_EQ(active()->caption(), QStringLiteral("Untitled:2"));
    for (int i = 3; i <= 20; ++i)
        EXPECT_TRUE(mdi->toolbarButton(i)->isEnabled()) << i;
    EXPECT_FALSE(modified(active()));
    // The editor's menus stand in the menu bar while it is active.
    EXPECT_EQ(mdi->menuBar()->actions().size(), active()->menus().size());

    // Closing the first window frees number 1 while Untitled:2 is still open. The next new
    // document takes the lowest free number, so it is Untitled:1 again and not Untitled:3.
    mainWindow().editor(1)->close();
    NewDocument(*program);
    EXPECT_EQ(active()->caption(), QStringLiteral("Untitled:1"));
    for (frmNotePad *w : editors())
        w->close();
    processEvents();
    EXPECT_FALSE(program->documents.AnyDocumentOpen());
    // Only the two ends of the range 3 to 20 are checked for being switched off again.
    EXPECT_FALSE(mdi->toolbarButton(3)->isEnabled());
    EXPECT_FALSE(mdi->toolbarButton(20)->isEnabled());
    EXPECT_EQ(mdi->menuBar()->actions().size(), 3); // File, Tools and Window of the main window
}

TEST_F(Documents, OpenCommandRefusesFilesOf65001BytesOrMore)
{
    // The two files stand on either side of the limit: 65000 bytes is the largest size accepted,
    // 65001 the smallest refused. The third entry in the queue, an empty optional, stands for
    // cancelling the dialog.
    const QString small = writeFile(QStringLiteral("small.html"), QByteArray(65000, 'x'));
    const QString large = writeFile(QStringLiteral("large.html"), QByteArray(65001, 'x'));
    prompts.files = {small, large, std::nullopt};
    ShowOpenDialog(*program);
    EXPECT_EQ(captions(), QStringList{small});
    EXPECT_EQ(active()->Text1->textLength(), 65000);
    ShowOpenDialog(*program);
    EXPECT_EQ(captions(), QStringList{small});
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("The file is too large to open."));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::OK);
    EXPECT_EQ(prompts.messages()[0].icon, Icon::None);
    ShowOpenDialog(*program); // cancelled
    EXPECT_EQ(captions(), QStringList{small});
    // The next Open dialog starts in the folder of the file opened.
    EXPECT_EQ(prompts.asked.last().folder, dir.path() + QStringLiteral("/"));
}

TEST_F(Documents, EveryByteValueSurvivesOpenAndSave)
{
    // CR and LF each go in as a full CR LF pair, so a round is 258 bytes long and the two rounds
    // 516. Lone breaks would be normalised on opening and could not come back unchanged. The run
    // also holds bytes that are not valid UTF-8, which is why the file is read as windows-1252.
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(b == '\r' || b == '\n' ? QByteArray("\r\n") : QByteArray(1, char(b)));
    const QString path = writeFile(QStringLiteral("bytes.html"), bytes + "\r\n");
    frmNotePad *w = open(path);
    ASSERT_TRUE(w);
    // One character a byte, read as windows-1252 (CR and LF of the file made one CR LF each).
    const QString text = w->Text1->allText();
    // The file has one more CR LF than bytes, and that last break is not part of the text.
    EXPECT_EQ(text.size(), bytes.size());
    const struct {
        int byte;
        char16_t character;
    } read[] = {{0x41, u'A'}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x92, 0x2019}, {0xE9, 0x00E9}};
    // The offset of 2 comes from the pairs for 0x0A and 0x0D, each of which takes one place more
    // than its byte value. So 0x41, or 65, is found at index 67. It holds for values above 0x0D in
    // the first round.
    for (const auto &r : read)
        EXPECT_EQ(text.at(r.byte + 2).unicode(), r.character) << r.byte;
    EXPECT_EQ(w->StatusBar->formatText(), QStringLiteral("windows-1252, CR LF"));
    EXPECT_FALSE(modified(w));
    // An unedited document is saved with the bytes it was read from, so without this edit the test
    // would not show that the text is encoded back correctly.
    type(w, QString()); // an edit that leaves the text as it was still marks it
    SaveDocument(*program);
    EXPECT_EQ(readFile(path), bytes + "\r\n");
}

TEST_F(Documents, OpeningNormalisesLineBreaksAndLeavesTheDocumentUnmodified)
{
    frmNotePad *w = open(writeFile(QStringLiteral("mixed.htm"), "a\nb\rc\r\n"));
    // The LF after a and the CR after b each become CR LF, and the closing CR LF is left out of
    // the text because saving adds it again.
    EXPECT_EQ(w->Text1->bytes(), QByteArray("a\r\nb\r\nc"));
    EXPECT_FALSE(modified(w));
    // Loading must not count as an undoable step, or the first undo would take the page's own
    // contents away.
    EXPECT_FALSE(w->Text1->canUndo());
    frmNotePad *empty = open(writeFile(QStringLiteral("empty.htm"), ""));
    EXPECT_EQ(empty->Text1->textLength(), 0);
    EXPECT_FALSE(modified(empty));
}

TEST_F(Documents, AlreadyOpenFileIsOnlyActivatedButPathsDifferingInCaseAreTwoFiles)
{
    // This needs a file system that tells upper from lower case; otherwise the second write would
    // replace the first file.
    const QString lower = writeFile(QStringLiteral("index.html"), "lower");
    const QString upper = writeFile(QStringLiteral("Index.html"), "upper");
    frmNotePad *first = open(lower);
    open(upper);
    EXPECT_EQ(captions(), QStringList({lower, upper}));
    EXPECT_EQ(active()->Text1->allText(), QStringLiteral("upper"));
    // The list has the upper-case file at its head at this point. Switching to a window that is
    // already open must not move its path up, so the list is compared as a whole.
    const QStringList before = recent();
    open(lower);
    EXPECT_EQ(active(), first);
    EXPECT_EQ(editors().size(), 2);
    EXPECT_EQ(recent(), before);
}

// One file, one window: a link to an open file, or another spelling of its path, leads to its
// window, from File Open as from the main window (as the Problems panel and the preview open files),
// and Save As onto it is refused as onto any open file.
TEST_F(Documents, AFileReachedThroughALinkOrAnotherSpellingHasItsOneWindow)
{
    const QString page = writeFile(QStringLiteral("page.html"), "page");
    // The folder has to exist, because the system resolves sub/../page.html by going through it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString link = dir.filePath(QStringLiteral("link.html"));
    ASSERT_TRUE(QFile::link(page, link));
    frmNotePad *first = open(page);
    // A second window is opened so that another one is active. Opening the link then has to switch
    // back to the first window, and a count of 2 shows that no third one was made.
    NewDocument(*program);
    for (const QString &other :
         {link, dir.filePath(QStringLiteral("sub/../page.html")), dir.path() + QStringLiteral("//./page.html")}) {
        EXPECT_EQ(open(other), first) << other.toStdString();
        EXPECT_EQ(editors().size(), 2) << other.toStdString();
        // The first window is active after the open above, so the other one is brought forward
        // again before the second way of opening is tried.
        mdi->activateEditor(editors().last());
        EXPECT_EQ(mdi->openFile(other), first) << other.toStdString();
        EXPECT_EQ(editors().size(), 2) << other.toStdString();
    }
    mdi->activateEditor(editors().last());
    type(active(), QStringLiteral("mine"));
    prompts.files = {link};
    // The Yes answers the question about replacing the file, which comes first. The warning that
    // the file is open is therefore the second message, and it stops the write in spite of the
    // Yes.
    prompts.answers = {Answer::Yes};
    SaveDocumentAs(*program);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[1].text, OpenWarning);
    EXPECT_EQ(readFile(page), QByteArray("page"));
}

// A file whose name is not UTF-8 cannot be used: a plain message says so and why, naming no path
// that is not its.
TEST_F(Documents, AFileWhoseNameIsNotUtf8IsRefusedWithItsReason)
{
    // The single byte E9 followed by a dot is not valid UTF-8. The name is kept as raw bytes and
    // the file made with a system call, since a QString could not carry it unchanged.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xE9.html";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Decoding puts U+FFFD in place of the byte, so the shown path no longer leads back to the
    // file on disk.
    const QString shown = QFile::decodeName(raw);
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    OpenDocument(*program, shown);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("The name of this file is not valid UTF-8 (the characters shown as \uFFFD in [") + shown +
                  QStringLiteral("]), so Tagsmith cannot use it.\r\nRename the file to a UTF-8 name to open it."));
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Exclamation);
    EXPECT_TRUE(editors().isEmpty());
    // Renamed to UTF-8, it opens.
    const QString renamed = dir.filePath(QStringLiteral("caf\u00e9.html"));
    ASSERT_EQ(::rename(raw.constData(), QFile::encodeName(renamed).constData()), 0);
    EXPECT_EQ(open(renamed)->caption(), renamed);
}

TEST_F(Documents, RecentFilesMoveToTheHeadAndKeepFive)
{
    QStringList paths;
    for (const char *name : {"A.html", "B.html", "C.html", "D.html", "E.html", "F.html"})
        paths.append(writeFile(QLatin1String(name), name));
    for (int i = 4; i >= 0; --i) // E first, A last: the list reads A B C D E
        open(paths[i]);
    EXPECT_EQ(recent(), QStringList({paths[0], paths[1], paths[2], paths[3], paths[4]}));
    // The files were opened in the order E, D, C, so index 2 is C. It is closed first because
    // opening a file that is still open only activates it and leaves the list alone.
    mainWindow().editor(editors().at(2)->slot())->close(); // close C
    open(paths[2]);
    EXPECT_EQ(recent(), QStringList({paths[2], paths[0], paths[1], paths[3], paths[4]}));
    // A sixth path goes to the head and pushes the last one, E, off the list.
    open(paths[5]);
    EXPECT_EQ(recent(), QStringList({paths[5], paths[2], paths[0], paths[1], paths[3]}));
    // Captions on the main window and on every editor window.
    EXPECT_EQ(mdi->recentFiles()->caption(1), QStringLiteral("&1 ") + paths[5]);
    EXPECT_TRUE(mdi->recentFiles()->item(5)->isVisible());
    // The editor windows have their own copy of the menu, which must follow the same change; the
    // second entry is now C.
    EXPECT_EQ(active()->action(QStringLiteral("mnuRecentFile2"))->text(), QStringLiteral("&2 ") + paths[2]);
}

TEST_F(Documents, FileThatFailsToOpenLeavesTheRecentList)
{
    // The entries are written straight to the store and none of the files exists. The menus do not
    // know of them until the refresh below, which must come before an item is triggered.
    for (int i = 1; i <= 5; ++i)
        store->StoreSetting(Key::RecentFiles, Key::RecentFile(i), dir.filePath(QStringLiteral("r%1.html").arg(i)));
    RefreshRecentFileMenus(*program);
    mdi->recentFiles()->item(2)->trigger(); // r2.html does not exist
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Can't open file: ") + dir.filePath(QStringLiteral("r2.html")));
    EXPECT_EQ(recent(),
              QStringList({dir.filePath(QStringLiteral("r1.html")), dir.filePath(QStringLiteral("r3.html")),
                           dir.filePath(QStringLiteral("r4.html")), dir.filePath(QStringLiteral("r5.html"))}));
    // With r2 gone the later entries move up one place and the fifth setting is removed, not left
    // empty: the default passed in comes back.
    EXPECT_EQ(store->LoadSetting(Key::RecentFiles, Key::RecentFile(5), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_TRUE(mdi->recentFiles()->item(4)->isVisible());
    EXPECT_FALSE(mdi->recentFiles()->item(5)->isVisible());
    // A path that is not in the list only gives the message.
    OpenDocument(*program, dir.filePath(QStringLiteral("elsewhere.html")));
    EXPECT_EQ(recent().size(), 4);
}

TEST_F(Documents, SaveWritesTheTextAndOneCrLf)
{
    // The old contents decide how the new text is written. The default is valid UTF-8 with CR LF.
    // A lone E9 byte makes the file windows-1252, where the euro sign is the byte 80 and U+65E5,
    // which that set lacks, is written as the reference 26085. A file with only LF keeps LF.
    struct Case {
        const char *name;
        QString typed;
        QByteArray file;
        QByteArray before = "old\r\n";
    } cases[] = {
        {"two lines", QStringLiteral("a\r\nb"), "a\r\nb\r\n"},
        {"empty", QString(), "\r\n"},
        {"typed LF made CR LF", QStringLiteral("x\ny"), "x\r\ny\r\n"},
        {"any character in UTF-8", QStringLiteral("5 € é 日本"),
         "5 \xE2\x82\xAC \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\n"},
        {"beyond the set in windows-1252", QStringLiteral("5 € é 日"), "5 \x80 \xE9 &#26085;\r\n", "old \xE9\r\n"},
        {"LF file stays LF", QStringLiteral("a\r\nb"), "a\nb\n", "old\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QLatin1String(c.name) + QStringLiteral(".html"), c.before);
        frmNotePad *w = open(path);
        // The whole text is selected so that the typed text takes the place of the old one.
        w->Text1->setSelStart(0);
        w->Text1->setSelLength(w->Text1->textLength());
        type(w, c.typed);
        type(w, QString());
        EXPECT_TRUE(modified(w));
        SaveDocument(*program);
        EXPECT_EQ(readFile(path), c.file);
        EXPECT_FALSE(modified(w));
        // A successful save ends the undo history; the test of the failed write below checks the
        // opposite.
        EXPECT_FALSE(w->Text1->canUndo());
        EXPECT_EQ(w->tmrUpdate->Tag, QStringLiteral("1"));
    }
}

// A file saved without an edit comes back byte for byte, whatever its line breaks; after an edit
// the line-break rule applies.
TEST_F(Documents, SavedWithoutAnEditAFileKeepsItsBytes)
{
    // In the first two cases the edited file ends in two breaks. Their last break is a lone LF or
    // CR, which stays in the text as a CR LF, and saving adds one more. A final CR LF, as in the
    // last case, is left out of the text on opening and so comes back just once.
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray afterTypingX; // "x" typed at the start, then saved
    } cases[] = {
        {"mixed", "a\r\nb\n", "xa\r\nb\r\n\r\n"},
        {"lone CR", "a\rb\r", "xa\r\nb\r\n\r\n"},
        {"no last break", "a\r\nb", "xa\r\nb\r\n"},
        {"CR LF", "a\r\nb\r\n", "xa\r\nb\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QLatin1String(c.name) + QStringLiteral(".html"), c.bytes);
        frmNotePad *w = open(path);
        SaveDocument(*program);
        EXPECT_EQ(readFile(path), c.bytes);
        w->Text1->setSelStart(0);
        type(w, QStringLiteral("x"));
        SaveDocument(*program);
        EXPECT_EQ(readFile(path), c.afterTypingX);
    }
}

TEST_F(Documents, SaveOnUntitledRunsSaveAsProposingUntitledHtml)
{
    NewDocument(*program);
    type(active(), QStringLiteral("hello"));
    const QString target = dir.filePath(QStringLiteral("new page.html"));
    prompts.files = {target};
    SaveDocument(*program);
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked[0].kind, Asked::Save);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("untitled.html"));
    // Nothing has been opened or saved yet in this test, so no folder is proposed.
    EXPECT_EQ(prompts.asked[0].folder, QString());
    EXPECT_EQ(readFile(target), QByteArray("hello\r\n"));
    // After the save the window belongs to the new file: its caption is the path, and the path
    // heads the recent list.
    EXPECT_EQ(active()->caption(), target);
    EXPECT_EQ(recent().value(0), target);
    EXPECT_EQ(active()->tmrUpdate->interval(), 200);
}

TEST_F(Documents, ReplaceQuestionAnswers)
{
    const QString existing = writeFile(QStringLiteral("existing.html"), "keep\r\n");
    NewDocument(*program);
    type(active(), QStringLiteral("new"));

    prompts.files = {existing};
    prompts.answers = {Answer::Cancel};
    SaveDocumentAs(*program);
    EXPECT_EQ(readFile(existing), QByteArray("keep\r\n"));
    // Cancel ends the whole command, so the document keeps its untitled name and the file its
    // contents.
    EXPECT_EQ(active()->caption(), QStringLiteral("Untitled:1"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, ReplaceQuestion.arg(existing));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Question);

    // No: the dialog comes back proposing the document's own name, not the rejected one.
    prompts.asked.clear();
    // Answering No brings the dialog up again, so a second entry is needed to cancel it and end
    // the command.
    prompts.files = {existing, std::nullopt};
    prompts.answers = {Answer::No};
    SaveDocumentAs(*program);
    // The record holds messages as well as dialogs: the first dialog, the question, and the dialog
    // that came back.
    ASSERT_EQ(prompts.asked.size(), 3);
    EXPECT_EQ(prompts.asked[2].kind, Asked::Save);
    EXPECT_EQ(prompts.asked[2].text, QStringLiteral("untitled.html"));
    EXPECT_EQ(readFile(existing), QByteArray("keep\r\n"));

    prompts.files = {existing};
    prompts.answers = {Answer::Yes};
    SaveDocumentAs(*program);
    EXPECT_EQ(readFile(existing), QByteArray("new\r\n"));
    EXPECT_EQ(active()->caption(), existing);
}

TEST_F(Documents, SaveAsOntoAFileOpenElsewhereWarnsAndWritesNothing)
{
    const QString other = writeFile(QStringLiteral("other.html"), "other\r\n");
    open(other);
    NewDocument(*program);
    type(active(), QStringLiteral("mine"));
    prompts.files = {other};
    // Agreeing to replace the file is not enough, because the check for an open window comes after
    // the question.
    prompts.answers = {Answer::Yes};
    SaveDocumentAs(*program);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[1].text, OpenWarning);
    EXPECT_EQ(prompts.messages()[1].buttons, Buttons::OK);
    EXPECT_EQ(prompts.messages()[1].icon, Icon::Exclamation);
    EXPECT_EQ(readFile(other), QByteArray("other\r\n"));
    // The number is 2 because the opened file already holds slot 1.
    EXPECT_EQ(active()->caption(), QStringLiteral("Untitled:2"));
}

TEST_F(Documents, SaveAsToSamePathInAnotherCaseIsAnotherFileAndAsks)
{
    // Both files must exist side by side. If paths were compared without regard to case, the
    // second would be taken for the document's own file and the question would not show that it is
    // another one.
    const QString lower = writeFile(QStringLiteral("page.html"), "lower\r\n");
    const QString upper = writeFile(QStringLiteral("PAGE.html"), "upper\r\n");
    open(lower);
    type(active(), QStringLiteral("x"));
    prompts.files = {upper};
    prompts.answers = {Answer::Cancel};
    SaveDocumentAs(*program);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, ReplaceQuestion.arg(upper));
    EXPECT_EQ(readFile(upper), QByteArray("upper\r\n"));
}

TEST_F(Documents, FailedWriteKeepsTheOldFileTheCaptionAndTheModifiedFlag)
{
    const QString path = writeFile(QStringLiteral("big.html"), "the old contents\r\n");
    frmNotePad *w = open(path);
    type(w, QString(4096, QLatin1Char('x')));
    // Files may grow to 1 KB only, for this test process, root included.
    std::signal(SIGXFSZ, SIG_IGN);
    // The 4096 typed characters need more than 1024 bytes, so the save cannot complete, while the
    // old file of 18 bytes is well below the limit and must survive whole.
    rlimit limit{1024, 1024};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    SaveDocument(*program);
    ASSERT_EQ(prompts.messages().size(), 1)
        << readFile(path).size() << " bytes in the file, text " << w->Text1->textLength();
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Exclamation);
    EXPECT_FALSE(prompts.messages()[0].text.isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("the old contents\r\n"));
    EXPECT_TRUE(modified(w));
    EXPECT_EQ(w->caption(), path);
    // The typing was not written, so it can still be undone.
    EXPECT_TRUE(w->Text1->canUndo());

    // Into a folder that does not exist: the system's reason, nothing changes.
    prompts.files = {dir.filePath(QStringLiteral("missing/folder/x.html"))};
    SaveDocumentAs(*program);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(w->caption(), path);
    EXPECT_TRUE(modified(w));
    EXPECT_TRUE(w->Text1->canUndo());
    // One undo takes back the whole insertion, which shows that neither failed save cleared the
    // history or changed the text.
    w->Text1->undo();
    EXPECT_EQ(w->Text1->allText(), QStringLiteral("the old contents"));
}

TEST_F(Documents, CloseQuestionAnswers)
{
    const QString path = writeFile(QStringLiteral("close.html"), "old\r\n");
    const QString preview = path + QStringLiteral(".tmp");
    frmNotePad *w = open(path);
    type(w, QStringLiteral("new "));
    // The preview file is made by hand, starting with the header that the program builds for this
    // path, so that its removal on closing can be checked below.
    writeFile(QStringLiteral("close.html.tmp"), PreviewHeader(preview).toUtf8() + "\r\npreview\r\n");

    prompts.answers = {Answer::Cancel};
    // Cancel makes the close itself fail, and the window stays with its edit.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(editors().size(), 1);
    EXPECT_TRUE(modified(w));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, CloseQuestion.arg(path));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Exclamation);

    // No throws the edit away: the window goes, the file keeps its old bytes, and the preview file
    // is removed.
    prompts.answers = {Answer::No};
    EXPECT_TRUE(w->close());
    processEvents();
    EXPECT_FALSE(program->documents.AnyDocumentOpen());
    EXPECT_EQ(readFile(path), QByteArray("old\r\n"));
    EXPECT_FALSE(QFile::exists(preview));

    w = open(path);
    // The caret is at the start of a newly opened document, so the text goes in front of the old
    // contents.
    type(w, QStringLiteral("saved "));
    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(readFile(path), QByteArray("saved old\r\n"));

    // Yes on an untitled document whose Save As is cancelled keeps the window and its text.
    NewDocument(*program);
    type(active(), QStringLiteral("precious"));
    prompts.answers = {Answer::Yes};
    // Yes leads to the Save As dialog because the document has no file yet. Cancelling that dialog
    // must cancel the close too, or the text would be lost.
    prompts.files = {std::nullopt};
    EXPECT_FALSE(active()->close());
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->Text1->allText(), QStringLiteral("precious"));
}

TEST_F(Documents, ExitAsksEveryModifiedWindowAndOneCancelKeepsEverything)
{
    const QString first = writeFile(QStringLiteral("first.html"), "1\r\n");
    const QString second = writeFile(QStringLiteral("second.html"), "2\r\n");
    type(open(first), QStringLiteral("one "));
    type(open(second), QStringLiteral("two "));
    // The windows are asked in the order they were opened. The first is written as soon as it is
    // answered and stays saved, although the Cancel for the second then stops the exit.
    prompts.answers = {Answer::Yes, Answer::Cancel};
    EXPECT_FALSE(mdi->close());
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[0].text, CloseQuestion.arg(first));
    EXPECT_EQ(prompts.messages()[1].text, CloseQuestion.arg(second));
    EXPECT_EQ(editors().size(), 2);
    EXPECT_EQ(readFile(first), QByteArray("one 1\r\n"));
    EXPECT_EQ(readFile(second), QByteArray("2\r\n"));
    EXPECT_TRUE(mdi->isVisible());
    // Getting the default back shows that the setting was never written: a cancelled exit must not
    // do the bookkeeping of a real one.
    EXPECT_EQ(store->LoadSetting(Key::AppInstance, Key::LastHandle, QStringLiteral("unset")), QStringLiteral("unset"));
}

TEST_F(Documents, ExitInTheNormalStateStoresPlacementAndClearsTheHandOff)
{
    mdi->showNormal();
    mdi->setGeometry(40, 60, 700, 500);
    processEvents();
    // A value other than 0 is stored first, so that the 0 found later proves that the exit reset
    // it.
    store->StoreSetting(Key::AppInstance, Key::LastHandle, QStringLiteral("1234"));
    EXPECT_TRUE(mdi->close());
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::WindowState), QStringLiteral("False"));
    // Sizes are stored as pixels times 15, so a width of 700 gives 10500. The size is read from
    // the window because the window system may not grant exactly what was asked for.
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::WindowWidth), QString::number(mdi->width() * 15));
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::WindowHeight), QString::number(mdi->height() * 15));
    EXPECT_EQ(store->LoadSetting(Key::AppInstance, Key::LastHandle), QStringLiteral("0"));
    EXPECT_EQ(store->LoadSetting(Key::AppInstance, Key::FlashWindow), QStringLiteral("False"));
}

TEST_F(Documents, SavingKeepsTheFilePermissions)
{
    const QString path = writeFile(QStringLiteral("private.html"), "old\r\n");
    // The owner may read and write, the group may read, and others have no access, a mix that a
    // newly created file is unlikely to have by default.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    type(open(path), QStringLiteral("new "));
    SaveDocument(*program);
    EXPECT_EQ(readFile(path), QByteArray("new old\r\n"));
    // The mask leaves out the digit for Qt's user flags, which describe the current user and not
    // the file's own bits. Owner, group and other remain; here the expected value is 0x6040.
    const int ownerGroupOther = 0x7077;
    EXPECT_EQ(int(QFile::permissions(path)) & ownerGroupOther, int(permissions) & ownerGroupOther);
}

// Files dropped on the text box, the status bar or the main window open as documents, in order;
// the text they were dropped on stays as it was.
TEST_F(Documents, DroppedFilesOpenAndAreNeverInsertedAsText)
{
    const QString a = writeFile(QStringLiteral("a.html"), "A\r\n");
    const QString b = writeFile(QStringLiteral("b.html"), "B\r\n");
    const QString c = writeFile(QStringLiteral("c.html"), "C\r\n");
    frmNotePad *target = open(writeFile(QStringLiteral("target.html"), "keep\r\n"));
    auto drop = [](QWidget *on, const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        // The drag carries text beside the file addresses. A text box that handled the drop in its
        // usual way would insert it, so the unchanged text shows that the files were taken
        // instead.
        data.setText(QStringLiteral("should not be inserted"));
        // As a drag does: it enters the widget, then drops there.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &event);
    };
    drop(target->Text1->viewport(), {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}); // where drops land
    processEvents();
    EXPECT_EQ(target->Text1->allText(), QStringLiteral("keep"));
    // The target was opened first, then the two files in the order of the drop, and the last one
    // ends up active.
    EXPECT_EQ(captions(), QStringList({dir.filePath(QStringLiteral("target.html")), a, b}));
    EXPECT_EQ(active()->caption(), b);
    drop(target->findChild<QWidget *>(QStringLiteral("StatusBar")), {QUrl::fromLocalFile(c)});
    drop(mdi->area()->viewport(), {QUrl::fromLocalFile(a)}); // already open: only activated
    processEvents();
    // The four are the target, a, b and c. Dropping a again adds no window but brings its own to
    // the front.
    EXPECT_EQ(captions().size(), 4);
    EXPECT_EQ(active()->caption(), a);
}
