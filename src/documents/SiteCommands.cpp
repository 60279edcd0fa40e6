// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/SiteCommands.h"

#include "core/server/SiteRoot.h"
#include "core/state/SettingsStore.h"
#include "core/state/SiteList.h"
#include "documents/DocumentCommands.h"
#include "editor/DiskWatch.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/preview/PreviewServer.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace
{
// Every window's preview and check follow the new roots.
void SitesChanged(Program &program)
{
    // The new list is handed on before the windows are touched, so whatever they work out below
    // goes by the new roots.
    SetOpenSites(program.openSites);
    if (!program.host)
        return;
    for (frmNotePad *w : program.host->editors()) {
        w->navigateNextUpdate();
        w->usedFileChanged();
    }
    program.host->sitesChanged();
}
} // namespace

// Rebuilds the list in memory from the stored one. A stored folder that SiteRefusal objects to is
// passed over, but nothing here takes it out of the settings. The windows are not refreshed from
// here, as they are by SitesChanged.
void LoadOpenSites(Program &program)
{
    program.openSites.clear();
    for (const QString &folder : SiteList(program.settings).openSites())
        if (SiteRefusal(folder, program.boundaries).isEmpty())
            program.openSites << QDir::cleanPath(folder);
    SetOpenSites(program.openSites);
}

void ShowOpenSiteDialog(Program &program)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Open Site");
    const frmNotePad *active = program.activeEditor();
    // The dialog starts at the active page's root as things stand (its folder without one).
    request.folder = program.settings.defaultDirectory();
    // An untitled page has no folder to go by, so the default directory set above stands.
    if (active && active->hasPath())
        request.folder = program.siteRootOf(active->previewFolder()).value_or(active->previewFolder());
    // A cancelled dialog gives no value and changes nothing. OpenSite's result can be dropped
    // because it has already told the user of a refusal.
    if (const std::optional<QString> folder = program.prompter.chooseFolder(request))
        OpenSite(program, *folder);
}

bool OpenSite(Program &program, const QString &folder)
{
    // Open sites are compared as text, so a folder must have one spelling: "/w/site/" and
    // "/w/./site" both become "/w/site". The duplicate test below and the removal in CloseSite
    // depend on it.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (const QString refusal = SiteRefusal(clean, program.boundaries); !refusal.isEmpty()) {
        program.prompter.message(refusal, Buttons::OK, Icon::Exclamation);
        return false;
    }
    // The stored list is told even when the site is already open; only the list in memory needs
    // the test against duplicates.
    SiteList(program.settings).open(clean);
    if (!program.openSites.contains(clean))
        program.openSites << clean;
    SitesChanged(program);
    return true;
}

void CloseSite(Program &program, const QString &folder)
{
    // The path is cleaned but not made absolute, so the caller must pass the folder's absolute
    // path for it to match an entry.
    const QString clean = QDir::cleanPath(folder);
    SiteList(program.settings).close(clean);
    // The windows are refreshed only when an entry was really removed.
    if (program.openSites.removeAll(clean))
        SitesChanged(program);
}

// Changes nothing on disk: call it once the rename has been done, because it reads the file at its
// new path.
void FileRenamed(Program &program, const QString &oldPath, const QString &newPath)
{
    if (!program.host)
        return;
    const QString oldClean = QDir::cleanPath(oldPath);
    for (frmNotePad *w : program.host->editors()) {
        if (!w->hasPath())
            continue;
        const QString caption = QDir::cleanPath(w->caption());
        QString moved;
        // With /s/a renamed to /s/b, the caption /s/a/x.html becomes "/s/b" plus "/x.html". The
        // slash in the prefix keeps /s/ab/x.html from matching.
        if (caption == oldClean)
            moved = newPath;
        else if (caption.startsWith(oldClean + QLatin1Char('/'))) // in a folder that was renamed
            moved = QDir::cleanPath(newPath) + caption.mid(oldClean.size());
        if (moved.isEmpty())
            continue;
        w->setCaption(moved);
        QFile file(moved);
        // The disk watch gets the bytes found at the new path. If the file cannot be read this
        // step is left out, and the caption and preview still follow.
        if (program.disk && file.open(QIODevice::ReadOnly))
            program.disk->matched(w, file.readAll());
        w->restartPreview(program.settings.previewEnabled());
    }
    RefreshRecentFileMenus(program);
}

bool DeleteToTrash(Program &program, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    const bool folder = QFileInfo(path).isDir();
    if (program.prompter.message(QStringLiteral("Move ") +
                                     (folder ? QStringLiteral("the folder [") : QStringLiteral("[")) + name +
                                     QStringLiteral("] to the trash?"),
                                 Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    // Unsaved text in a document whose file (or folder) goes asks once more.
    QStringList unsaved;
    // Looks for documents at the path itself or below it, with the slash again keeping out folders
    // that merely begin with the same name.
    if (program.host)
        for (frmNotePad *w : program.host->editors()) {
            const QString caption = QDir::cleanPath(w->caption());
            if (w->hasPath() && program.documents.state(w->slot()).IsModified &&
                (caption == QDir::cleanPath(path) || caption.startsWith(QDir::cleanPath(path) + QLatin1Char('/'))))
                unsaved << QDir::toNativeSeparators(caption);
        }
    if (!unsaved.isEmpty() &&
        program.prompter.message(QStringLiteral("[") + unsaved.join(QStringLiteral("], [")) +
                                     QStringLiteral("] has unsaved changes. Move it to the trash all the same?"),
                                 Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
        return false;
    QFile file(path);
    // Up to here nothing has been touched, so a No to either question leaves everything in place.
    if (!file.moveToTrash()) {
        program.prompter.message(QStringLiteral("[") + name + QStringLiteral("] could not be moved to the trash: ") +
                                     file.errorString(),
                                 Buttons::OK, Icon::Exclamation);
        return false;
    }
    return true;
}

void NewPageIn(Program &program, const QString &folder)
{
    QPointer<frmNotePad> page = NewDocument(program);
    // No slot was left, so there is no page to save.
    if (!page)
        return;
    SaveDocumentAs(program, page, folder);
}

QString CurrentSite(const Program &program)
{
    // An untitled page, or one outside the open sites, falls through to the last line.
    if (const frmNotePad *active = program.activeEditor(); active && active->hasPath())
        if (const std::optional<QString> site = OpenSiteOf(active->previewFolder(), program.openSites))
            return *site;
    // With two or more sites open there is no telling which is meant, so the result is empty.
    return program.openSites.size() == 1 ? program.openSites.first() : QString();
}
