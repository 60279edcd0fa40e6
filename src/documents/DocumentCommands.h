// The life of documents: File New, opening (dialog, command line, hand-off, drops, recent files),
// saving and the closing steps of an editor window. Every command acts on the main window's
// active editor window unless it is handed one.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

struct Program;
class frmNotePad;

// The Open command refuses files of this many bytes or more.
constexpr qint64 OpenSizeLimit = 65001;

void NewDocument(Program &program);
void ShowOpenDialog(Program &program);
void OpenDocument(Program &program, const QString &path);
void OpenDroppedFiles(Program &program, const QList<QUrl> &files);

void SaveDocument(Program &program);
void SaveDocumentAs(Program &program);
// The chosen full path, or the empty text when the dialog was cancelled.
QString ShowSaveDialog(Program &program, const QString &proposedName);
// Writes the active document to path; true when every byte reached the file.
bool WriteDocument(Program &program, const QString &path);

// The close request of an editor window: false refuses the close.
bool CloseRequest(Program &program, frmNotePad *window);
// The steps after an editor window has closed.
void DocumentClosed(Program &program, int slot, const QString &caption);

// The file a document's preview is written to: beside a document with a path, in the temporary
// folder for an untitled one.
QString PreviewFilePath(const QString &caption, const QString &tag);
