// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentCommands.h"

#include "core/files/DocumentName.h"
#include "core/files/RecoveryCopy.h"
#include "core/preview/PreviewPlan.h"
#include "core/state/RecentFileList.h"
#include "core/state/SettingsStore.h"
#include "core/text/TextFormat.h"
#include "desktop/BusyCursor.h"
#include "editor/DiskWatch.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/RecoveryKeeper.h"
#include "editor/frmNotePad.h"
#include "editor/preview/frmBrowser.h"
#include "editor/text/TextBox.h"
#include "insert/frmPgProp.h"
#include "platform/Folders.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"
#include "platform/UnfinishedWrite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <unistd.h>

namespace
{

void deletePreviewFile(const QString &caption, int slot)
{
    DeletePreviewFiles(caption, QString::number(slot));
}

frmNotePad *newWindow(Program &program, int &slot)
{
    if (!program.host)
        return nullptr;
    slot = program.documents.AllocateDocumentSlot();
    if (slot == 0)
        return nullptr;
    frmNotePad *w = program.host->createEditor(slot);
    w->setTag(QString::number(slot));
    return w;
}

// The window a command was started for is still there and still holds its document: a window
// closed while a dialog was up may linger until its deletion, and its slot may hold another
// document by then.
bool stillOpen(Program &program, const QPointer<frmNotePad> &window)
{
    return window && program.host && program.host->editor(window->slot()) == window;
}

void addRecentFile(Program &program, const QString &path)
{
    RecentFileList(program.settings).add(path);
    RefreshRecentFileMenus(program);
}
} // namespace

void RefreshRecentFileMenus(Program &program)
{
    if (program.host)
        program.host->refreshActions();
}

frmNotePad *NewDocument(Program &program)
{
    int slot = 0;
    frmNotePad *w = newWindow(program, slot);
    if (!w)
        return nullptr;
    w->setCaption(UntitledCaption(slot));
    w->showMaximized();
    w->Text1->setFocus();
    RefreshRecentFileMenus(program);
    // The dialog runs an event loop, in which the new window may be closed.
    QPointer<frmNotePad> window = w;
    frmPgProp::showModal(program, w);
    return window.data();
}

void ShowOpenDialog(Program &program)
{
    if (const auto chosen = program.CMDialog1.showOpen(program.prompter))
        OpenChosenFile(program, *chosen);
}

void OpenChosenFile(Program &program, const QString &path)
{
    const QFileInfo info(path);
    // A file that is not there is left to OpenDocument, which says it cannot open it.
    if (!info.exists() || info.size() < OpenSizeLimit)
        OpenDocument(program, path);
    else
        program.prompter.message(QStringLiteral("The file is too large to open."), Buttons::OK, Icon::None);
}

void OpenDocument(Program &program, const QString &path)
{
    if (!program.host)
        return;
    if (frmNotePad *open = program.host->editorFor(path)) {
        program.host->activateEditor(open);
        return;
    }

    // Only a regular file is read: a pipe would wait for a writer for ever and a device such as
    // /dev/zero never ends.
    QFile file(path);
    // A name that is not UTF-8 (from an old archive, say) reaches the program with stand-ins for the
    // bytes it cannot read: no such file is there, and the message must not name one as if it were.
    if (path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path)) {
        program.prompter.message(
            QStringLiteral("The name of this file is not valid UTF-8 (the characters shown as \uFFFD in [") + path +
                QStringLiteral("]), so Tagsmith cannot use it.\r\nRename the file to a UTF-8 name to open it."),
            Buttons::OK, Icon::Exclamation);
        RecentFileList(program.settings).remove(path);
        RefreshRecentFileMenus(program);
        return;
    }
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        program.prompter.message(QStringLiteral("Can't open file: ") + path, Buttons::OK, Icon::None);
        RecentFileList(program.settings).remove(path);
        RefreshRecentFileMenus(program);
        return;
    }

    BusyCursor busy;
    int slot = 0;
    frmNotePad *w = newWindow(program, slot);
    if (!w)
        return;
    w->setCaption(path);
    const QByteArray contents = file.readAll();
    file.close();
    const DocumentText document = ReadDocumentText(contents);
    w->setFormat(document.format);
    w->Text1->setAllBytes(document.text);
    w->Text1->emptyUndoBuffer();
    w->keepFileBytes(contents, document);
    program.documents.setModified(slot, false);
    if (program.disk)
        program.disk->matched(w, contents);
    w->showMaximized();
    program.host->activateEditor(w);
    program.CMDialog1.initDir = Folders::folderOf(path);
    addRecentFile(program, path);
}

void OpenDroppedFiles(Program &program, const QList<QUrl> &files)
{
    for (const QUrl &url : files)
        if (url.isLocalFile())
            OpenDocument(program, url.toLocalFile());
}

void SaveDocument(Program &program)
{
    SaveDocument(program, program.activeEditor());
}

void SaveDocumentAs(Program &program)
{
    SaveDocumentAs(program, program.activeEditor());
}

bool SaveDocument(Program &program, frmNotePad *window)
{
    QPointer<frmNotePad> a = window;
    if (!stillOpen(program, a))
        return false;
    // Should the save go wrong, the typing is kept.
    if (program.recovery)
        program.recovery->writeNow(a);
    bool written = false;
    if (a->hasPath()) {
        // Another program's change to the file is overwritten only when the user says so.
        if (program.disk && !program.disk->mayOverwrite(a))
            return false;
        if (!stillOpen(program, a))
            return false;
        written = WriteDocument(program, a, a->caption());
        // Undo goes only with text that was written: after a failed save the typing can still be undone.
        if (written && stillOpen(program, a))
            a->Text1->emptyUndoBuffer();
    } else {
        written = SaveDocumentAs(program, a);
    }
    if (stillOpen(program, a))
        a->navigateNextUpdate();
    return written;
}

bool SaveDocumentAs(Program &program, frmNotePad *window, const QString &untitledFolder)
{
    // The dialogs run an event loop: a file handed over meanwhile may open and become the active
    // window, or this window may close. The save stays with this window, or writes nothing.
    QPointer<frmNotePad> a = window;
    if (!stillOpen(program, a))
        return false;
    QString target;
    for (;;) {
        const QString proposed = a->hasPath() ? a->caption()
                                 : untitledFolder.isEmpty()
                                     ? QStringLiteral("untitled.html")
                                     : QDir(untitledFolder).filePath(QStringLiteral("untitled.html"));
        target = ShowSaveDialog(program, proposed);
        if (target.isEmpty() || !stillOpen(program, a))
            return false;
        if (target == a->caption() || program.host->editorFor(target) == a || !QFileInfo::exists(target))
            break;
        const Answer answer = program.prompter.message(
            QStringLiteral("The file [") + target + QStringLiteral("] already exists.\r\nDo you want to replace it?"),
            Buttons::YesNoCancel, Icon::Question);
        if (answer == Answer::Cancel || !stillOpen(program, a))
            return false;
        if (answer == Answer::No)
            continue;
        if (frmNotePad *other = program.host->editorFor(target); other && other != a) {
            program.prompter.message(QStringLiteral("The file you want to replace is currently open.\r\n"
                                                    "Please close the file and try again."),
                                     Buttons::OK, Icon::Exclamation);
            return false;
        }
        break;
    }
    a->finishPreviewWrite();
    deletePreviewFile(a->caption(), a->slot());
    const bool written = WriteDocument(program, a, target);
    if (!stillOpen(program, a))
        return written;
    a->restartPreview(program.settings.previewEnabled());
    if (written)
        a->Text1->emptyUndoBuffer();
    return written;
}

QString ShowSaveDialog(Program &program, const QString &proposedName)
{
    CommonDialog &dialog = program.CMDialog1;
    dialog.initDir = Folders::folderOf(proposedName);
    dialog.fileName = Folders::fileNameOf(proposedName);
    return dialog.showSave(program.prompter).value_or(QString());
}

bool WriteDocument(Program &program, frmNotePad *window, const QString &path)
{
    QPointer<frmNotePad> a = window;
    if (!stillOpen(program, a))
        return false;
    QString failure;
    const QByteArray contents = a->unchangedFileBytes().value_or(WriteDocumentText(a->Text1->bytes(), a->format()));
    {
        BusyCursor busy;
        failure = WriteWholeFile(path, contents);
    }
    if (!failure.isEmpty()) {
        program.prompter.message(failure, Buttons::OK, Icon::Exclamation);
        return false;
    }
    if (!stillOpen(program, a))
        return true;
    a->setCaption(path);
    program.documents.setModified(a->slot(), false);
    if (program.disk)
        program.disk->matched(a, contents);
    if (program.recovery)
        program.recovery->discard(a->slot());
    program.CMDialog1.initDir = Folders::folderOf(path);
    addRecentFile(program, path);
    return true;
}

void ViewPage(Program &program)
{
    frmNotePad *a = program.activeEditor();
    if (!a)
        return;
    if (program.documents.state(a->slot()).IsModified) {
        const Answer answer = program.prompter.message(
            QStringLiteral("Before you can view this page, the file must be saved.\r\nSave file now?"), Buttons::YesNo,
            Icon::Question);
        if (answer != Answer::Yes)
            return;
        const int slot = a->slot();
        QPointer<frmNotePad> shown = a;
        SaveDocument(program, a);
        if (!stillOpen(program, shown) || program.documents.state(slot).IsModified)
            return;
    }
    // An address made from the path, so that blanks, "#" and "%" in it name the file.
    program.ViewPageURL =
        a->hasPath() ? QUrl::fromLocalFile(a->caption()).toString() : QStringLiteral("file://") + a->caption();
    program.ViewPageOpen = true;
    auto *window = new frmBrowser(program);
    window->showMaximized();
    window->exec();
}

bool CloseRequest(Program &program, frmNotePad *window)
{
    if (!program.documents.state(window->slot()).IsModified)
        return true;
    if (program.host)
        program.host->activateEditor(window);
    if (program.recovery)
        program.recovery->writeNow(window);
    const Answer answer =
        program.prompter.message(QStringLiteral("The text in [") + window->caption() +
                                     QStringLiteral("] has changed.\r\nDo you want to save the changes?"),
                                 Buttons::YesNoCancel, Icon::Exclamation);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        const int slot = window->slot();
        SaveDocument(program, window);
        // A save that did not complete keeps the window open: the text is never lost by closing.
        return !program.documents.state(slot).IsModified;
    }
    return true;
}

void DocumentClosed(Program &program, int slot, const QString &caption)
{
    program.documents.markClosed(slot);
    deletePreviewFile(caption, slot);
}

namespace
{
// A Tagsmith that died while it wrote a page over in place left the page perhaps cut short, and its
// old contents in a copy: the user may have them put back. Either answer is final for the record;
// on No the copy stays where the question said it is.
void offerOldContents(Program &program)
{
    for (const UnfinishedWrite &write : UnfinishedWrites::left()) {
        const Answer answer = program.prompter.message(
            QStringLiteral("Tagsmith ended while it was writing [") + write.page +
                QStringLiteral("], which may be cut short. Its old contents are kept in [") + write.oldContents +
                QStringLiteral("].\r\nPut the old contents back into the page?"),
            Buttons::YesNo, Icon::Question);
        QString failure;
        if (answer == Answer::Yes) {
            QFile copy(write.oldContents);
            failure = copy.open(QIODevice::ReadOnly) ? WriteWholeFile(write.page, copy.readAll()) : copy.errorString();
            copy.close();
            if (failure.isEmpty())
                QFile::remove(write.oldContents);
            else
                program.prompter.message(failure + QStringLiteral("\r\nThe old contents stay in [") +
                                             write.oldContents + QStringLiteral("]."),
                                         Buttons::OK, Icon::Exclamation);
        }
        UnfinishedWrites::end(write.record);
    }
}
} // namespace

void OfferRecovery(Program &program)
{
    offerOldContents(program);
    const Recovery::DeadCopies dead = Recovery::DeadInstancesCopies();
    // The preview files a dead instance left beside documents go, if they are still its own.
    for (const QString &file : dead.previewFiles)
        if (QFileInfo(file).ownerId() == ::getuid() && IsPreviewFile(file))
            QFile::remove(file);
    const QList<Recovery::FoundCopy> &found = dead.copies;
    QStringList names;
    for (const Recovery::FoundCopy &f : found)
        names.append(f.copy.path.isEmpty() ? QStringLiteral("An untitled document") : f.copy.path);
    const bool recover =
        !found.isEmpty() &&
        program.prompter.message(QStringLiteral("Tagsmith was closed without saving some documents. Recover them?"),
                                 Buttons::YesNo, Icon::Question, names.join(QLatin1Char('\n'))) == Answer::Yes;
    if (recover) {
        for (const Recovery::FoundCopy &f : found) {
            int slot = 0;
            frmNotePad *w = newWindow(program, slot);
            if (!w)
                break;
            w->setCaption(f.copy.path.isEmpty() ? UntitledCaption(slot) : f.copy.path);
            w->setFormat(f.copy.format);
            w->Text1->setAllBytes(f.copy.text);
            w->Text1->emptyUndoBuffer();
            program.documents.setModified(slot, true);
            // The file as it is now is what the recovered text will be saved over.
            if (program.disk && !f.copy.path.isEmpty()) {
                QFile current(f.copy.path);
                if (QFileInfo(f.copy.path).isFile() && current.open(QIODevice::ReadOnly))
                    program.disk->matched(w, current.readAll());
            }
            w->showMaximized();
            program.host->activateEditor(w);
        }
    }
    // Either answer is final: the dead instance's copies go (the recovered documents have their own).
    for (const QString &folder : dead.folders)
        QDir(folder).removeRecursively();
}
