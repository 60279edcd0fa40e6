// SPDX-License-Identifier: GPL-3.0-or-later
// Notices when another program changes, deletes or replaces the file of an open document, so that
// nothing is lost either way: an unmodified document takes the new contents in place (one step Undo
// takes back), a modified one asks first, and a file gone from disk leaves the text marked modified.
// The files are watched, and checked again whenever their window comes to the front. What the
// program itself wrote or read is the known state: a save is never taken for a change, nor is a
// file that was only touched.
#pragma once

#include "core/files/DiskState.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QFileSystemWatcher;
class frmNotePad;
struct Program;

class DiskWatch : public QObject
{
    Q_OBJECT
public:
    DiskWatch(Program &program, QObject *parent);

    // The window's document now holds what its file holds: bytes were just read from it or
    // written to it (at its caption's path).
    void matched(frmNotePad *window, const QByteArray &bytes);
    // Compares the window's file with what the document last matched and acts on a change.
    void check(frmNotePad *window);
    // Before Save writes the file over: false when the file was changed by another program since
    // the document last matched it and the user does not want it overwritten.
    bool mayOverwrite(frmNotePad *window);

private:
    struct Watched {
        QPointer<frmNotePad> window;
        QString path;
        DiskState known; // what the document last matched
        DiskState seen;  // the file as last acted on: each change is acted on once
    };
    void fileChanged(const QString &path);
    void reload(frmNotePad *window, const QByteArray &bytes);

    Program &m_program;
    QFileSystemWatcher *m_watcher;
    QHash<frmNotePad *, Watched> m_files;
    bool m_asking = false; // a question is up: what comes meanwhile is checked after it
};
