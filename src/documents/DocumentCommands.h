// SPDX-License-Identifier: GPL-3.0-or-later
// The life of documents: File New, opening (dialog, command line, hand-off, drops, recent files),
// saving, View Page's save-first question, and the closing steps of an editor window. Every
// command acts on the main window's active editor window unless it is handed one. The recent-file
// menus are RecentFileItems; the list itself is RecentFileList (core/).
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

struct Program;
class frmNotePad;

// The Open command refuses files of this many bytes or more.
constexpr qint64 OpenSizeLimit = 65001;

// File New: a new untitled document, then the New Page dialog over it. The new window, or none
// when no slot is left.
frmNotePad *NewDocument(Program &program);
void ShowOpenDialog(Program &program);
// What File Open does with the file chosen: one too large is refused with a message, any other
// opened by OpenDocument.
void OpenChosenFile(Program &program, const QString &path);
void OpenDocument(Program &program, const QString &path);
void OpenDroppedFiles(Program &program, const QList<QUrl> &files);

// File Save and Save As on the active editor window.
void SaveDocument(Program &program);
void SaveDocumentAs(Program &program);
// The same on the window they were started for, from start to end, whatever window becomes the
// active one while a dialog is up; a window closed meanwhile is not written and nothing else is
// renamed. True when the document was written. An untitled document's Save As proposes
// "untitled.html" in untitledFolder (none given: the dialog's own folder).
bool SaveDocument(Program &program, frmNotePad *window);
bool SaveDocumentAs(Program &program, frmNotePad *window, const QString &untitledFolder = {});
// The chosen full path, or the empty text when the dialog was cancelled.
QString ShowSaveDialog(Program &program, const QString &proposedName);
// Writes the window's document to path; true when every byte reached the file.
bool WriteDocument(Program &program, frmNotePad *window, const QString &path);

// Tools View Page: asks to save a changed document first, then shows its file modally.
void ViewPage(Program &program);

// The close request of an editor window: false refuses the close.
bool CloseRequest(Program &program, frmNotePad *window);
// The steps after an editor window has closed.
void DocumentClosed(Program &program, int slot, const QString &caption);

// At start: when a Tagsmith died while it wrote a page over in place, asks for each such page
// whether to put its old contents back. Then, when a Tagsmith that ended without saving left
// recovery copies, asks whether to recover them; Yes opens each as a modified document (under its
// path, or untitled), No deletes them.
void OfferRecovery(Program &program);

// The recent-file menus show the stored list again (after it changed).
void RefreshRecentFileMenus(Program &program);
