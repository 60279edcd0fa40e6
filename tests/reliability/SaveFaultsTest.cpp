// SPDX-License-Identifier: GPL-3.0-or-later
// Saving when the write cannot be done: the disk fills up, the folder is read-only, the file has
// become a folder. Nothing is lost: the old file stays as it was, the document stays modified with
// its text, and the message box names the reason.
#include "Faults.h"
#include "QuietProgram.h"

#include "documents/DocumentCommands.h"

#include <functional>

namespace
{
class SaveFaults : public QuietProgram
{
protected:
    Faults::Mount mount;
};

const QByteArray OldContents = "the old contents\r\n";

// Each case makes its folder and file, opens the file, then breaks the next write in its own way.
struct SaveFault {
    const char *name;
    const char *mountOptions; // a tmpfs of the test's own
    int typedBytes;           // how much the user adds before saving
    std::function<bool(Faults::Mount &, const QString &file)> breakIt;
    const char *reason; // what the message must name
};

const SaveFault Cases[] = {
    {"DiskFull", "size=64k", 256 * 1024, [](Faults::Mount &, const QString &) { return true; },
     "No space left on device"},
    {"ReadOnlyFolder", "size=1m", 100, [](Faults::Mount &m, const QString &) { return m.makeReadOnly(); },
     "Read-only file system"},
    {"FileIsNowAFolder", "size=1m", 100,
     [](Faults::Mount &, const QString &file) { return QFile::remove(file) && QDir().mkdir(file); }, "directory"},
};
} // namespace

TEST_F(SaveFaults, SaveKeepsTheOldFileTheTextAndTheModifiedFlagAndNamesTheReason)
{
    for (const SaveFault &c : Cases) {
        SCOPED_TRACE(c.name);
        Faults::Mount m;
        if (!m.mountTmpfs(dir.filePath(QLatin1String(c.name)), c.mountOptions))
            GTEST_SKIP() << "needs root and tmpfs mounts";
        const QString file = m.path() + QStringLiteral("/page.html");
        ASSERT_TRUE(Faults::WriteAll(file, OldContents));
        OpenDocument(*program, file);
        frmNotePad *w = active();
        ASSERT_TRUE(w);
        w->Text1->replaceSelection(QString(c.typedBytes, QLatin1Char('x')));
        const QByteArray text = w->Text1->bytes();
        ASSERT_TRUE(c.breakIt(m, file));
        const QStringList before = QDir(m.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);

        prompts.asked.clear();
        SaveDocument(*program);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].text.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << prompts.messages()[0].text.toStdString();
        EXPECT_EQ(prompts.messages()[0].icon, Icon::Exclamation);
        EXPECT_EQ(w->caption(), file);
        EXPECT_TRUE(modified(w));
        EXPECT_EQ(w->Text1->bytes(), text);
        if (QFileInfo(file).isFile())
            EXPECT_EQ(Faults::ReadAll(file), OldContents);
        else
            EXPECT_TRUE(QDir(file).isEmpty());
        // No half-written copy is left behind in the folder.
        EXPECT_EQ(QDir(m.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before);

        // Closing asks, and a save that fails again keeps the window and its text.
        prompts.answers = {Answer::Yes};
        EXPECT_FALSE(w->close());
        EXPECT_EQ(w->Text1->bytes(), text);
        EXPECT_TRUE(modified(w));
        w->closeApproved();
        w->close();
        processEvents();
    }
}

// Save As into a folder that cannot take the file: the same message, the document keeps its name.
TEST_F(SaveFaults, SaveAsIntoAReadOnlyFolderKeepsTheDocumentAsItWas)
{
    if (!mount.mountTmpfs(dir.filePath(QStringLiteral("ro")), "size=1m") || !mount.makeReadOnly())
        GTEST_SKIP() << "needs root and tmpfs mounts";
    const QString file = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(Faults::WriteAll(file, OldContents));
    OpenDocument(*program, file);
    frmNotePad *w = active();
    w->Text1->replaceSelection(QStringLiteral("<p>new</p>"));
    const QString target = mount.path() + QStringLiteral("/copy.html");
    prompts.files = {target};
    SaveDocumentAs(*program);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].text.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive))
        << prompts.messages()[0].text.toStdString();
    EXPECT_EQ(w->caption(), file);
    EXPECT_TRUE(modified(w));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(Faults::ReadAll(file), OldContents);
    // The same text saves where it can.
    SaveDocument(*program);
    EXPECT_EQ(Faults::ReadAll(file), "<p>new</p>the old contents\r\n");
    EXPECT_FALSE(modified(w));
}
