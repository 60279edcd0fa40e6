// SPDX-License-Identifier: GPL-3.0-or-later
// What a preview update does, apart from the window and the browser: where the preview file goes,
// what it holds, when the update runs, and whether the browser is sent to the file afresh or only
// reloads it. The editor window (frmNotePad) runs the timer and the browser; how the browser shows
// the file is PreviewServer's. A file of the preview's name beside the document that the program did
// not write is the user's and is left alone.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/text/TextFormat.h"

namespace PreviewPlan
{
// The first update after a window is created, saved under a new name or given new options comes
// this soon; every later one this long after the first change since the last update.
constexpr int FirstInterval = 200;
constexpr int LaterInterval = 2000;

// Whether the update sends the browser to the preview file afresh (true) or reloads the page it
// shows. firstNode is what the page reports as its first node (a comment as "<!--...-->"), null
// when it reports nothing: a page that does not start with the header is not the preview any more.
bool Navigates(bool navigatePending, const QString &firstNode, const QString &header);
} // namespace PreviewPlan

// The file a document's preview is written to: its path and ".tmp" for a document with a path,
// temp<slot>.htm.tmp in the temporary folder for an untitled one.
QString PreviewFilePath(const QString &caption, const QString &tag);
// Where the preview of a document with a path goes when the file beside it is not the program's or
// cannot be written: temp<slot>-<file name>.tmp in the temporary folder, a name no other document
// shares.
QString PreviewFileInTemp(const QString &caption, const QString &tag);
// Whether the file is a preview file: one that begins with its own header line. A file the user
// keeps under that name is not, and the program never writes over it or deletes it.
bool IsPreviewFile(const QString &path);
// Writes the document's preview file and gives its path: beside the document unless a file there
// is not a preview file or cannot be written, else in the temporary folder. A preview file that
// cannot be written at all leaves what was there (the path of the one tried last is given).
QString WritePreviewFile(const QString &caption, const QString &tag, const QByteArray &text, const Encoding &encoding);
// Deletes the document's preview files (after it closed or was saved under another name): the one
// beside it only when it is a preview file, and the one in the temporary folder.
void DeletePreviewFiles(const QString &caption, const QString &tag);
// The header line every preview file starts with; it names the file itself.
QString PreviewHeader(const QString &previewFilePath);
// The header line as the file holds it (in the document's encoding, CR LF after it), and as the
// browser reads it back: a path character the encoding cannot hold stays a reference there.
QByteArray PreviewHeaderBytes(const QString &header, const Encoding &encoding);
QString PreviewHeaderAsRead(const QString &header, const Encoding &encoding);
// The whole preview file, in the document's encoding: the header line, CR LF, the document's text
// (UTF-8, as the text box holds it) and a final CR LF.
QByteArray PreviewFileBytes(const QString &header, const QByteArray &text, const Encoding &encoding);
