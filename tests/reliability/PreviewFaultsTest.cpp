// SPDX-License-Identifier: GPL-3.0-or-later
// Previews that cannot be written: the temporary folder cannot be made, the preview file beside a
// document cannot be created. Editing and saving go on and nothing is reported.
#include "Faults.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "platform/Folders.h"

#include <QDeadlineTimer>
#include <QSignalSpy>

namespace
{
class PreviewFaults : public ProgramFixture
{
protected:
    // Waits for the preview update that a change starts (200 ms after opening, 2 s after a change).
    bool previewUpdated(frmNotePad *w)
    {
        QSignalSpy spy(w, &frmNotePad::previewUpdated);
        QDeadlineTimer deadline(20000);
        while (spy.isEmpty() && !deadline.hasExpired())
            spy.wait(100);
        return !spy.isEmpty();
    }
    void editSaveAndClose(frmNotePad *w, const QString &saveAs)
    {
        w->Text1->replaceSelection(QStringLiteral("<p>typed</p>"));
        EXPECT_TRUE(modified(w));
        EXPECT_TRUE(previewUpdated(w));
        prompts.files = {saveAs};
        SaveDocumentAs(*program);
        EXPECT_EQ(Faults::ReadAll(saveAs), w->Text1->bytes() + "\r\n");
        EXPECT_FALSE(modified(w));
        w->Text1->replaceSelection(QStringLiteral("<i>"));
        EXPECT_TRUE(previewUpdated(w));
        SaveDocument(*program);
        EXPECT_EQ(Faults::ReadAll(saveAs), w->Text1->bytes() + "\r\n");
        EXPECT_TRUE(w->Text1->bytes().contains("<p>typed</p>"));
        w->close();
        processEvents();
        EXPECT_FALSE(program->documents.AnyDocumentOpen());
    }
};
} // namespace

// A plain file stands where the temporary folder (or the folder above it) should be made.
TEST_F(PreviewFaults, TemporaryFolderThatCannotBeMade)
{
    for (const QString &blocked : {Folders::tempFolder(), QFileInfo(Folders::tempFolder()).absolutePath()}) {
        SCOPED_TRACE(blocked.toStdString());
        QDir(dir.filePath(QStringLiteral("cache"))).removeRecursively();
        QDir().mkpath(QFileInfo(blocked).absolutePath());
        ASSERT_TRUE(Faults::WriteAll(blocked, "not a folder"));
        prompts.asked.clear();

        mainWindow();
        cancelNewPageDialogs();
        NewDocument(*program);
        frmNotePad *w = active();
        ASSERT_TRUE(w);
        EXPECT_TRUE(firstPreviewCame(w));
        editSaveAndClose(w, dir.filePath(QStringLiteral("saved.html")));
        mdi->close();
        processEvents();
        mdi.reset();

        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().value(0).text.toStdString();
        EXPECT_EQ(Faults::ReadAll(blocked), "not a folder");
        QFile::remove(dir.filePath(QStringLiteral("saved.html")));
    }
}

// A folder stands where a document's preview file would be written.
TEST_F(PreviewFaults, PreviewFileThatCannotBeWritten)
{
    mainWindow();
    const QString page = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(Faults::WriteAll(page, "\r\n"));
    ASSERT_TRUE(QDir().mkpath(page + QStringLiteral(".tmp/inside")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("other.html.tmp"))));
    OpenDocument(*program, page);
    frmNotePad *w = active();
    ASSERT_TRUE(w);
    EXPECT_TRUE(previewUpdated(w));
    w->Text1->replaceSelection(QStringLiteral("<b>"));
    EXPECT_TRUE(previewUpdated(w));
    SaveDocument(*program);
    EXPECT_EQ(Faults::ReadAll(page), "<b>\r\n");
    editSaveAndClose(w, dir.filePath(QStringLiteral("other.html")));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().value(0).text.toStdString();
    EXPECT_TRUE(QFileInfo(page + QStringLiteral(".tmp/inside")).isDir());
}

// A window closed, or the whole program ended, while the page still owes the answer to a preview
// update: the late answer goes nowhere (under the sanitizer build any use of the gone window shows).
TEST_F(PreviewFaults, ClosingWhileAPreviewUpdateIsUnderWay)
{
    mainWindow();
    const QString page = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(Faults::WriteAll(page, "<p>page</p>\r\n"));
    for (int round = 0; round < 5; ++round) {
        OpenDocument(*program, page);
        frmNotePad *w = active();
        ASSERT_TRUE(w);
        w->UpdatePreview();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processEvents();
    }
    OpenDocument(*program, page);
    ASSERT_TRUE(active());
    active()->UpdatePreview();
    mdi.reset();
    processEvents();
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(Faults::ReadAll(page), "<p>page</p>\r\n");
}
