// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's sites: Open Site..., Recent Sites and Close Site. A site is a folder the user
// opens as a server's document root: the pages in it have it for their root, and "/" paths of
// theirs resolve against it (SiteRoot.h). The open sites come back at the next start.
#pragma once

#include <QString>
#include <QStringList>

struct Program;

// Takes the open sites from the settings at start, leaving out those that are gone or refused.
void LoadOpenSites(Program &program);
// Asks for a folder and opens it as a site.
void ShowOpenSiteDialog(Program &program);
// Opens folder as a site, or tells the user plainly why it cannot be one (false).
bool OpenSite(Program &program, const QString &folder);
// Forgets an open site until it is opened again.
void CloseSite(Program &program, const QString &folder);
// A file of the site was renamed (or moved): its open window, if any, follows it.
void FileRenamed(Program &program, const QString &oldPath, const QString &newPath);
// Moves a file or folder to the desktop's trash, after a question naming it (and a second one for
// a document open with unsaved changes); false when it stays.
bool DeleteToTrash(Program &program, const QString &path);
// A new page (the New Page dialog) whose Save As starts in folder.
void NewPageIn(Program &program, const QString &folder);

// The open site the active document belongs to, else the only open site, else none.
QString CurrentSite(const Program &program);
