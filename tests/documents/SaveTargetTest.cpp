// SPDX-License-Identifier: GPL-3.0-or-later
// A save writes the document it was started for, from start to end, whatever window becomes the
// active one while its dialog is up: a file handed over by a second start opens meanwhile, or the
// window itself is closed by another command.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"

namespace
{
class SaveTarget : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
        handed = writeFile(QStringLiteral("handed.html"), "handed over\r\n");
        target = dir.filePath(QStringLiteral("chosen.html"));
    }
    // A modified untitled document, the active one.
    frmNotePad *typedDocument(const QString &text)
    {
        NewDocument(*program);
        frmNotePad *w = active();
        w->Text1->replaceSelection(text);
        return w;
    }
    // While the next question waits, a second start hands a file over and the running instance's
    // hand-off timer opens it: it becomes the active window.
    void handOffWhileAsked()
    {
        prompts.meanwhile = [this] {
            store->StoreSetting(Key::AppInstance, Key::FileToOpen, handed);
            EXPECT_TRUE(Within(5000, [this] { return active() && active()->caption() == handed; }))
                << "the handed file did not open";
        };
    }
    frmNotePad *handedWindow()
    {
        for (frmNotePad *w : editors())
            if (w->caption() == handed)
                return w;
        return nullptr;
    }
    void expectHandedUnchanged()
    {
        frmNotePad *w = handedWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text1->allText(), QStringLiteral("handed over"));
        EXPECT_FALSE(modified(w));
        EXPECT_EQ(readFile(handed), QByteArray("handed over\r\n"));
    }

    QString handed, target;
};
} // namespace

TEST_F(SaveTarget, SaveAsWritesItsOwnDocumentWhileAHandedFileOpens)
{
    frmNotePad *first = typedDocument(QStringLiteral("first"));
    handOffWhileAsked();
    prompts.files = {target};
    SaveDocumentAs(*program);
    EXPECT_EQ(readFile(target), QByteArray("first\r\n"));
    EXPECT_EQ(first->caption(), target);
    EXPECT_FALSE(modified(first));
    expectHandedUnchanged();
    EXPECT_EQ(store->LoadSetting(Key::RecentFiles, Key::RecentFile(1)), target);
}

TEST_F(SaveTarget, CloseQuestionYesSavesTheClosingDocument)
{
    frmNotePad *first = typedDocument(QStringLiteral("closing"));
    const int slot = first->slot();
    prompts.answers = {Answer::Yes};
    // The hand-off comes while the Save As dialog of the close question is up.
    prompts.meanwhile = [this] { handOffWhileAsked(); };
    prompts.files = {target};
    first->close();
    processEvents();
    EXPECT_EQ(readFile(target), QByteArray("closing\r\n"));
    EXPECT_FALSE(program->documents.isOpen(slot)) << "the saved window stayed open";
    expectHandedUnchanged();
}

TEST_F(SaveTarget, ExitSavesEachDocumentItAsksFor)
{
    typedDocument(QStringLiteral("exiting"));
    prompts.answers = {Answer::Yes};
    prompts.meanwhile = [this] { handOffWhileAsked(); };
    prompts.files = {target};
    mdi->close();
    processEvents();
    EXPECT_EQ(readFile(target), QByteArray("exiting\r\n"));
    // The handed document came after the exit had asked its questions; it is left as it was.
    EXPECT_EQ(readFile(handed), QByteArray("handed over\r\n"));
}

TEST_F(SaveTarget, WindowClosedWhileTheDialogIsUpWritesNothing)
{
    const QString page = writeFile(QStringLiteral("page.html"), "on disk\r\n");
    OpenDocument(*program, page);
    frmNotePad *first = active();
    first->Text1->replaceSelection(QStringLiteral("edited "));
    prompts.meanwhile = [first] {
        first->closeApproved(); // closed by another command, its question already answered
        first->close();
    };
    prompts.files = {target};
    SaveDocumentAs(*program);
    processEvents();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(readFile(page), QByteArray("on disk\r\n"));
    EXPECT_TRUE(editors().isEmpty());
}
