// SPDX-License-Identifier: GPL-3.0-or-later
// Opening what is not a plain small page: binary bytes, a very large file, a file that is gone by
// the time it is read, and paths that are not regular files. No crash, no hang, and where the file
// cannot be read the message "Can't open file: " with its path.
#include "Faults.h"
#include "QuietProgram.h"

#include "documents/DocumentCommands.h"

#include <random>
#include <sys/stat.h>

namespace
{
class OpenFaults : public QuietProgram
{
protected:
    QString cantOpen(const QString &path) const { return QStringLiteral("Can't open file: ") + path; }
};

// The Open dialog hands back a file that is removed before the program reads it.
class VanishingPrompter : public ScriptedPrompter
{
public:
    std::optional<QString> openFile(const FileDialogRequest &r) override
    {
        const auto chosen = ScriptedPrompter::openFile(r);
        if (chosen)
            QFile::remove(*chosen);
        return chosen;
    }
};
} // namespace

TEST_F(OpenFaults, BinaryFileWithNulBytesOpensWholeAndSavesBack)
{
    std::mt19937 random(11);
    QByteArray bytes("\0\0<html>\0", 9);
    for (int i = 0; i < 20000; ++i)
        bytes.append(char(random() % 256));
    bytes.append('\0');
    const QString path = writeFile(QStringLiteral("binary.bin"), bytes);
    OpenDocument(*program, path);
    frmNotePad *w = active();
    ASSERT_TRUE(w);
    EXPECT_TRUE(prompts.messages().isEmpty());
    const QByteArray text = Faults::DocumentTextOf(bytes);
    // Read as windows-1252: one character a byte, each giving its byte back.
    EXPECT_EQ(w->format().encoding, Encoding::windows1252());
    EXPECT_EQ(w->format().encoding.encode(w->Text1->allText()), text);
    EXPECT_EQ(w->Text1->textLength(), text.size());
    EXPECT_FALSE(modified(w));
    // Saved without an edit: every byte back as it was.
    SaveDocument(*program);
    EXPECT_EQ(Faults::ReadAll(path), bytes);
    // After an edit that leaves the text as it was, by the line-break rule.
    w->Text1->replaceSelection(QStringLiteral("x"));
    w->Text1->undo();
    SaveDocument(*program);
    EXPECT_EQ(Faults::ReadAll(path), text + "\r\n");
}

// The command line opens any size: 50 MB, long lines and short ones, every line break kind.
TEST_F(OpenFaults, FiftyMegabytesOpenThroughTheCommandLine)
{
    QByteArray bytes;
    bytes.reserve(50 * 1024 * 1024 + 200);
    const QByteArray line = "<tr><td>cell</td><td>" + QByteArray(200, 'x') + "</td></tr>";
    const char *breaks[] = {"\r\n", "\n", "\r"};
    for (int i = 0; bytes.size() < 50 * 1024 * 1024; ++i)
        bytes.append(line).append(breaks[i % 3]);
    const QString path = writeFile(QStringLiteral("large.html"), bytes);
    OpenDocument(*program, path);
    frmNotePad *w = active();
    ASSERT_TRUE(w);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(w->caption(), path);
    const QByteArray text = Faults::DocumentTextOf(bytes);
    EXPECT_EQ(w->Text1->textLength(), text.size());
    EXPECT_TRUE(w->Text1->bytes() == text);
    EXPECT_FALSE(modified(w));
    w->Text1->replaceSelection(QStringLiteral("<!-- big -->"));
    SaveDocument(*program);
    EXPECT_TRUE(Faults::ReadAll(path) == "<!-- big -->" + text + "\r\n");
    EXPECT_FALSE(modified(w));
}

TEST(OpenFaultsDialog, FileThatVanishesAfterTheDialogIsReportedAndLeavesTheRecentList)
{
    QTemporaryDir dir;
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toLocal8Bit());
    SettingsStore store(dir.filePath(QStringLiteral("config/Tagsmith/Tagsmith.ini")));
    store.StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
    store.StoreSetting(Key::Settings, Key::DefaultDirectory, dir.path());
    VanishingPrompter prompts;
    Program program(store, prompts);
    frmMDI mdi(program);
    mdi.show();

    const QString kept = dir.filePath(QStringLiteral("kept.html"));
    const QString gone = dir.filePath(QStringLiteral("gone.html"));
    ASSERT_TRUE(Faults::WriteAll(kept, "kept\r\n"));
    ASSERT_TRUE(Faults::WriteAll(gone, "gone\r\n"));
    OpenDocument(program, gone);
    OpenDocument(program, kept);
    for (frmNotePad *w : mdi.editors())
        if (w->caption() == gone)
            w->close();
    ASSERT_EQ(store.LoadSetting(Key::RecentFiles, Key::RecentFile(2)), gone);

    prompts.files = {gone};
    ShowOpenDialog(program);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Can't open file: ") + gone);
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::OK);
    EXPECT_EQ(mdi.editors().size(), 1);
    EXPECT_EQ(store.LoadSetting(Key::RecentFiles, Key::RecentFile(1)), kept);
    EXPECT_EQ(store.LoadSetting(Key::RecentFiles, Key::RecentFile(2)), QString());
}

// Paths that name no regular file: a folder, a pipe no one writes to (reading it would wait for
// ever), an endless device. Each is refused with the message, at once.
TEST_F(OpenFaults, PathsThatAreNotRegularFilesAreRefused)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.html"));
    ASSERT_EQ(::mkfifo(qPrintable(fifo), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.html"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = dir.filePath(QStringLiteral("missing.html"));
    const QStringList paths = {folder, fifo, QStringLiteral("/dev/zero"), missing};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        prompts.asked.clear();
        OpenDocument(*program, path);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages()[0].text, cantOpen(path));
        EXPECT_FALSE(program->documents.AnyDocumentOpen());
    }
}
