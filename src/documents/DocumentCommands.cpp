#include "documents/DocumentCommands.h"

#include "app/Program.h"
#include "app/SettingsStore.h"
#include "app/frmMDI.h"
#include "documents/LineBreaks.h"
#include "documents/RecentFiles.h"
#include "editor/TaggedTimer.h"
#include "editor/TextBox.h"
#include "editor/frmNotePad.h"
#include "platform/Folders.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
frmNotePad *activeWindow(Program &program)
{
    return program.mdi ? program.mdi->activeEditor() : nullptr;
}

// The hourglass for the length of a scope.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Only a document with a real path has a preview file beside it; "Untitled:3.tmp" names none.
void deleteOldPreview(const QString &caption)
{
    if (caption.contains(QLatin1Char('.')) && QDir::isAbsolutePath(caption))
        QFile::remove(caption + QStringLiteral(".tmp"));
}

frmNotePad *newWindow(Program &program, int &slot)
{
    slot = program.documents.AllocateDocumentSlot();
    if (slot == 0 || !program.mdi)
        return nullptr;
    frmNotePad *w = program.mdi->createEditorWindow(slot);
    w->setTag(QString::number(slot));
    return w;
}
} // namespace

QString PreviewFilePath(const QString &caption, const QString &tag)
{
    if (caption.contains(QLatin1Char('.')))
        return caption + QStringLiteral(".tmp");
    return Folders::tempFolder() + QStringLiteral("/temp") + tag + QStringLiteral(".htm.tmp");
}

void NewDocument(Program &program)
{
    int slot = 0;
    frmNotePad *w = newWindow(program, slot);
    if (!w)
        return;
    w->setCaption(QStringLiteral("Untitled:%1").arg(slot));
    w->showMaximized();
    w->Text1->setFocus();
    program.mdi->enableDocumentButtons(true);
    RefreshRecentFileMenus(program);
    program.mdi->showNewPageDialog(w);
}

void ShowOpenDialog(Program &program)
{
    if (!program.mdi)
        return;
    const auto chosen = program.mdi->CMDialog1.showOpen(program.prompter);
    if (!chosen)
        return;
    const QFileInfo info(*chosen);
    // A file that is not there is left to OpenDocument, which says it cannot open it.
    if (!info.exists() || info.size() < OpenSizeLimit)
        OpenDocument(program, *chosen);
    else
        program.prompter.message(QStringLiteral("The file is too large to open."), Buttons::OK, Icon::None);
    program.mdi->enableDocumentButtons(true);
}

void OpenDocument(Program &program, const QString &path)
{
    for (frmNotePad *w : program.documents.openWindows()) {
        if (w->caption() == path) {
            program.mdi->activateEditor(w);
            return;
        }
    }

    // Only a regular file is read: a pipe would wait for a writer for ever and a device such as
    // /dev/zero never ends.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        program.prompter.message(QStringLiteral("Can't open file: ") + path, Buttons::OK, Icon::None);
        RemoveRecentFile(program, path);
        return;
    }

    BusyCursor busy;
    int slot = 0;
    frmNotePad *w = newWindow(program, slot);
    if (!w)
        return;
    w->setCaption(path);
    w->Text1->setAllBytes(LineBreaks::FromFile(file.readAll()));
    file.close();
    w->Text1->emptyUndoBuffer();
    program.documents.state(slot).IsModified = false;
    w->showMaximized();
    program.mdi->activateEditor(w);
    program.mdi->CMDialog1.initDir = Folders::folderOf(path);
    program.mdi->enableDocumentButtons(true);
    AddRecentFile(program, path);
}

void OpenDroppedFiles(Program &program, const QList<QUrl> &files)
{
    for (const QUrl &url : files)
        if (url.isLocalFile())
            OpenDocument(program, url.toLocalFile());
}

void SaveDocument(Program &program)
{
    frmNotePad *a = activeWindow(program);
    if (!a)
        return;
    if (a->hasPath()) {
        WriteDocument(program, a->caption());
        a->Text1->emptyUndoBuffer();
    } else {
        SaveDocumentAs(program);
    }
    a->tmrUpdate->Tag = QStringLiteral("1");
}

void SaveDocumentAs(Program &program)
{
    frmNotePad *a = activeWindow(program);
    if (!a)
        return;
    QString target;
    for (;;) {
        const QString proposed = a->hasPath() ? a->caption() : QStringLiteral("untitled.html");
        target = ShowSaveDialog(program, proposed);
        if (target.isEmpty())
            return;
        if (target == a->caption() || !QFileInfo::exists(target))
            break;
        const Answer answer = program.prompter.message(
            QStringLiteral("The file [") + target + QStringLiteral("] already exists.\r\nDo you want to replace it?"),
            Buttons::YesNoCancel, Icon::Question);
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::No)
            continue;
        for (frmNotePad *other : program.documents.openWindows()) {
            if (other->caption() == target) {
                program.prompter.message(QStringLiteral("The file you want to replace is currently open.\r\n"
                                                        "Please close the file and try again."),
                                         Buttons::OK, Icon::Exclamation);
                return;
            }
        }
        break;
    }
    deleteOldPreview(a->caption());
    WriteDocument(program, target);
    a->tmrUpdate->Tag = QStringLiteral("1");
    a->tmrUpdate->setInterval(200);
    a->tmrUpdate->setEnabled(program.settings.previewEnabled());
    a->Text1->emptyUndoBuffer();
}

QString ShowSaveDialog(Program &program, const QString &proposedName)
{
    if (!program.mdi)
        return QString();
    CommonDialog &dialog = program.mdi->CMDialog1;
    dialog.initDir = Folders::folderOf(proposedName);
    dialog.fileName = Folders::fileNameOf(proposedName);
    return dialog.showSave(program.prompter).value_or(QString());
}

bool WriteDocument(Program &program, const QString &path)
{
    frmNotePad *a = activeWindow(program);
    if (!a)
        return false;
    QString failure;
    {
        BusyCursor busy;
        failure = WriteWholeFile(path, LineBreaks::ToFile(a->Text1->bytes()));
    }
    if (!failure.isEmpty()) {
        program.prompter.message(failure, Buttons::OK, Icon::Exclamation);
        return false;
    }
    a->setCaption(path);
    program.documents.state(a->slot()).IsModified = false;
    program.mdi->CMDialog1.initDir = Folders::folderOf(path);
    AddRecentFile(program, path);
    return true;
}

bool CloseRequest(Program &program, frmNotePad *window)
{
    if (!program.documents.state(window->slot()).IsModified)
        return true;
    if (program.mdi)
        program.mdi->activateEditor(window);
    const Answer answer =
        program.prompter.message(QStringLiteral("The text in [") + window->caption() +
                                     QStringLiteral("] has changed.\r\nDo you want to save the changes?"),
                                 Buttons::YesNoCancel, Icon::Exclamation);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        SaveDocument(program);
        // A save that did not complete keeps the window open: the text is never lost by closing.
        return !program.documents.state(window->slot()).IsModified;
    }
    return true;
}

void DocumentClosed(Program &program, int slot, const QString &caption)
{
    program.documents.state(slot).IsClosed = true;
    if (!program.documents.AnyDocumentOpen() && program.mdi) {
        program.mdi->enableDocumentButtons(false);
        program.mdi->closeSearchDialogs();
        RefreshRecentFileMenus(program);
    }
    if (caption.contains(QLatin1Char('.')))
        deleteOldPreview(caption);
    else
        QFile::remove(PreviewFilePath(caption, QString::number(slot)));
}
