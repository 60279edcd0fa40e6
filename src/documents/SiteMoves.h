// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming and moving a site's files and folders in the Site panel so that every link keeps
// working: the references to what moves, and its own relative ones, are found in the site's pages,
// style sheets and scripts (LinkRewrite.h), one question asks whether to update them, and the move
// and every rewritten file happen all together or not at all. An open document gets the change as
// one step its Undo takes back and stays unsaved; a closed file is written as File Save writes.
// Undo Move takes the whole move back while nothing it touched has changed since.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class frmNotePad;
struct Program;

class SiteMoves
{
public:
    // Moves from to to (a new name in the same folder, or another folder of the site), after the
    // questions the move needs; what cannot be done is refused with a plain message. True when it
    // moved.
    bool move(Program &program, const QString &site, const QString &from, const QString &to);
    // The same for a new name typed for a file or folder.
    bool rename(Program &program, const QString &site, const QString &path, const QString &name);
    // Into another folder of the site, keeping its name.
    bool moveInto(Program &program, const QString &site, const QString &path, const QString &folder);

    // Whether there is a move to take back (its files are checked when it is taken back).
    bool canUndo() const { return m_last.has_value(); }
    // Takes the last move back, or says plainly why it cannot be.
    bool undo(Program &program);

private:
    struct Written {
        QString path; // before the move
        QByteArray before, after;
    };
    struct Edited {
        QPointer<frmNotePad> window;
        QByteArray before, after;
        bool wasModified = false;
    };
    struct Done {
        QString from, to;
        QList<Written> files;
        QList<Edited> documents;
    };
    std::optional<Done> m_last;
};
