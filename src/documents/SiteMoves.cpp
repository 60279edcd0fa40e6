// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/SiteMoves.h"

#include "core/server/SiteRoot.h"
#include "core/site/LinkRewrite.h"
#include "core/text/SiteSearch.h"
#include "desktop/BusyCursor.h"
#include "documents/SiteCommands.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "platform/PathMove.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
QString shown(const QString &path)
{
    return QLatin1Char('[') + QDir::toNativeSeparators(path) + QLatin1Char(']');
}

bool present(const QString &path)
{
    // exists() follows a link and is false for one whose target is gone. The second test lets such
    // a link be moved, and keeps its name from counting as free.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void tell(Program &program, const QString &text)
{
    program.prompter.message(text, Buttons::OK, Icon::Exclamation);
}

// Why the move cannot be done, for the user; empty when it can.
QString refusal(const QString &site, const SiteMove &move)
{
    // Tested first so that the site's own folder gets its own message. The paths must already be
    // absolute and clean, as move() makes them, because they are compared as text.
    if (move.from == site)
        return QStringLiteral("The site's own folder cannot be renamed or moved here.");
    if (!PathInside(move.from, site) || !present(move.from))
        return shown(move.from) + QStringLiteral(" is no file or folder of the site ") + shown(site) + QLatin1Char('.');
    if (PathInside(move.to, move.from))
        return QStringLiteral("The folder ") + shown(move.from) + QStringLiteral(" cannot be moved into itself.");
    // Links are resolved, since a path can lie inside the site as text and still lead out of it:
    // with /s/out a link to /other, /s/out/x.html really lies in /other. Only the parent folders
    // are resolved, because the target does not exist yet and a link is to be moved as itself. A
    // missing target folder resolves to empty and is refused too.
    const QString realSite = QFileInfo(site).canonicalFilePath();
    const QString realFolder = QFileInfo(QFileInfo(move.to).path()).canonicalFilePath();
    const QString realFromFolder = QFileInfo(QFileInfo(move.from).path()).canonicalFilePath();
    if (!PathInside(move.to, site) || realFolder.isEmpty() || !PathInside(realFolder, realSite) ||
        !PathInside(realFromFolder, realSite))
        return shown(move.to) + QStringLiteral(" is outside the site ") + shown(site) +
               QStringLiteral(". Files are moved only within their site.");
    if (present(move.to))
        return shown(move.to) + QStringLiteral(" already exists. Nothing was moved: choose another name.");
    return QString();
}

// A file whose references change, with its bytes (an open document's text) before and after.
struct Planned {
    QString path; // before the move
    // Null for a file that is not open; such a file is rewritten on disk, an open one in its
    // window.
    QPointer<frmNotePad> window;
    QByteArray before, after;
    // Stays 0 for a file that was skipped or needs no change, which keeps it out of the plan.
    int links = 0;
};

// The files of the site whose references the move changes; error names one that cannot be
// rewritten byte for byte.
QList<Planned> plan(Program &program, const QString &site, const SiteMove &move, QString &error)
{
    // Each open document is entered under its caption and, if its file exists, under its resolved
    // path, so a file reached through a link still finds its window.
    QHash<QString, frmNotePad *> open;
    if (program.host)
        for (frmNotePad *w : program.host->editors())
            if (w->hasPath()) {
                open.insert(QDir::cleanPath(w->caption()), w);
                if (const QString real = QFileInfo(w->caption()).canonicalFilePath(); !real.isEmpty())
                    open.insert(real, w);
            }
    SkippedFiles skipped;
    const QStringList files = SiteFilesToSearch(site, FilterPatterns(DefaultSiteFilter()), skipped);
    // A file is read once, by its own path rather than a link's to it.
    QSet<QString> links, real;
    for (const QString &file : files)
        if (QFileInfo(file).isSymLink())
            links.insert(file);
    // Resolving paths costs a disk access per file, so it is done only when the site holds a link
    // at all.
    if (!links.isEmpty())
        for (const QString &file : files)
            if (!links.contains(file))
                real.insert(QFileInfo(file).canonicalFilePath());
    // Open documents are read here, closed files on worker threads: the reading is most of the time.
    QList<Planned> each;
    each.reserve(files.size());
    for (const QString &file : files) {
        // A link is skipped when its target is in the list itself or was already taken through
        // another link. If b.html links to a.html, only a.html is planned; if c and d both link to
        // a file not in the list, c is taken and d skipped.
        if (links.contains(file)) {
            const QString behind = QFileInfo(file).canonicalFilePath();
            if (real.contains(behind))
                continue;
            real.insert(behind);
        }
        frmNotePad *w = open.value(file);
        if (!w && !open.isEmpty())
            w = open.value(QFileInfo(file).canonicalFilePath());
        each.append(Planned{file, w, {}, {}, 0});
    }
    // One place per file, sized beforehand: each thread writes only to the places of the files it
    // took, so no lock is needed. Neither this nor the file list may be resized while the workers
    // run.
    std::vector<QString> errors(size_t(each.size()));
    std::atomic<qsizetype> next{0};
    auto readClosed = [&] {
        // The shared counter gives each index to exactly one thread, and a thread stops when its
        // index is past the end.
        for (qsizetype i = next++; i < each.size(); i = next++) {
            Planned &p = each[i];
            // Editor widgets may be used only on the main thread, so open documents wait for the
            // loop after the join.
            if (p.window)
                continue;
            QFile in(p.path);
            // A file too large or unreadable is passed over without an error; its links stay as
            // they are and the move can go on.
            if (in.size() > MaxSearchedFileSize || !in.open(QIODevice::ReadOnly))
                continue;
            p.before = in.readAll();
            // A file matters if it moves itself, which can change what its relative links must
            // say, or if its bytes may name what moves. This test spares the others the full link
            // update.
            if (LooksBinary(p.before) || (!IsMoved(p.path, move) && !MayNameMoved(p.before, move)))
                continue;
            // "/" links are resolved against the open site the file belongs to, or the site of the
            // move if there is none.
            const QString root = OpenSiteOf(QFileInfo(p.path).path(), program.openSites).value_or(site);
            FileLinkUpdate update = UpdateFileLinks(p.before, p.path, root, move);
            errors[size_t(i)] = update.error;
            p.links = update.links;
            p.after = std::move(update.bytes);
        }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread takes its share below: 8 cores or more give 7
    // workers, a single core none.
    for (int k = 1; k < std::clamp(QThread::idealThreadCount(), 1, 8); ++k)
        workers.emplace_back(readClosed);
    readClosed();
    // The results may be read only after every worker has ended.
    for (std::thread &worker : workers)
        worker.join();

    QList<Planned> planned;
    for (qsizetype i = 0; i < each.size(); ++i) {
        Planned &p = each[i];
        // Only the first error in file order is kept; the caller then gives up the whole move.
        if (!errors[size_t(i)].isEmpty() && error.isEmpty())
            error = QStringLiteral("The links in ") + shown(p.path) + QStringLiteral(" cannot be updated: ") +
                    errors[size_t(i)] + QLatin1Char('.');
        if (p.window) {
            // The text is taken from the window, unsaved changes included, and not from the file.
            p.before = p.window->Text1->bytes();
            if (!IsMoved(p.path, move) && !MayNameMoved(p.before, move))
                continue;
            const QString root = OpenSiteOf(QFileInfo(p.path).path(), program.openSites).value_or(site);
            const Encoding encoding = p.window->format().encoding;
            // An encoding other than UTF-8 may lack characters that a new link needs, so LinkEdits
            // is given a test for that; for UTF-8 the test is left empty.
            const QList<LinkEdit> edits =
                LinkEdits(p.before, p.path, root, move,
                          encoding.isUtf8() ? HoldsText()
                                            : HoldsText([encoding](const QString &s) { return encoding.holds(s); }));
            p.links = int(edits.size());
            p.after = ApplyEdits(p.before, edits);
        }
        if (p.links > 0)
            planned.append(std::move(p));
    }
    return planned;
}

// Writes each file's new bytes (path, then old and new bytes); on a failure puts back those already
// written and says which failed and why.
QString writeAll(const QList<std::pair<QString, std::pair<QByteArray, QByteArray>>> &writes)
{
    // Stops at the first failure. If the third file fails, the second and then the first get their
    // old bytes back; the failed file itself is not written again. An empty result means that all
    // were written.
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const QString failure = WriteWholeFile(writes[i].first, writes[i].second.second);
        if (failure.isEmpty())
            continue;
        QString text = shown(writes[i].first) + QStringLiteral(" could not be written: ") + failure;
        QStringList kept;
        for (qsizetype j = i - 1; j >= 0; --j)
            if (!WriteWholeFile(writes[j].first, writes[j].second.first).isEmpty())
                kept << shown(writes[j].first);
        if (!kept.isEmpty())
            text += QStringLiteral("\r\nThese files could not be put back as they were: ") +
                    kept.join(QStringLiteral(", ")) + QLatin1Char('.');
        return text;
    }
    return QString();
}
} // namespace

bool SiteMoves::rename(Program &program, const QString &site, const QString &path, const QString &name)
{
    // An empty or unchanged name is no request, so it ends without a message.
    if (name.isEmpty() || name == QFileInfo(path).fileName())
        return false;
    // A slash would turn the rename into a move to another folder, and "." and ".." stand for
    // folders that exist already.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
        tell(program, QStringLiteral("A name cannot contain \"/\"."));
        return false;
    }
    return move(program, site, path, QDir(QFileInfo(path).path()).filePath(name));
}

bool SiteMoves::moveInto(Program &program, const QString &site, const QString &path, const QString &folder)
{
    const QString to = QDir(folder).filePath(QFileInfo(path).fileName());
    // Dropping something on the folder it is already in does nothing, without a message.
    if (QDir::cleanPath(to) == QDir::cleanPath(path))
        return false;
    return move(program, site, path, to);
}

bool SiteMoves::move(Program &program, const QString &siteFolder, const QString &from, const QString &to)
{
    const QString site = QDir::cleanPath(siteFolder);
    // The checks and the link functions get absolute, clean paths, so "/s/a/" and "/s/./a" count
    // as the same place.
    const SiteMove move{QDir::cleanPath(QFileInfo(from).absoluteFilePath()),
                        QDir::cleanPath(QFileInfo(to).absoluteFilePath())};
    if (move.from == move.to)
        return false;
    // Refusals come before the questions and before the site is read.
    if (const QString why = refusal(site, move); !why.isEmpty()) {
        tell(program, why);
        return false;
    }
    // Unsaved text in what moves: its window follows the file, but the user is asked first.
    QStringList unsaved;
    if (program.host)
        for (frmNotePad *w : program.host->editors())
            if (w->hasPath() && program.documents.state(w->slot()).IsModified &&
                IsMoved(QDir::cleanPath(w->caption()), move))
                unsaved << shown(w->caption());
    if (!unsaved.isEmpty() &&
        program.prompter.message(unsaved.join(QStringLiteral(", ")) +
                                     QStringLiteral(" has unsaved changes. Move it all the same? Its window "
                                                    "follows it, with the changes still unsaved."),
                                 Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
        return false;

    QList<Planned> planned;
    {
        // The block ends the busy cursor before the question about the links is asked.
        BusyCursor busy;
        QString error;
        planned = plan(program, site, move, error);
        // Planning comes before the move so that a file that cannot be rewritten stops it while
        // nothing has changed.
        if (!error.isEmpty()) {
            tell(program, error + QStringLiteral(" Nothing was moved."));
            return false;
        }
    }
    // Without links to change there is no question and the move goes straight on.
    if (!planned.isEmpty()) {
        int links = 0;
        QStringList files;
        for (const Planned &p : planned) {
            links += p.links;
            files << p.path;
        }
        const Answer answer = program.prompter.message(LinkQuestion(links, int(files.size())), Buttons::YesNoCancel,
                                                       Icon::Question, LinkFileList(files, site));
        if (answer == Answer::Cancel)
            return false;
        // No still moves the file or folder, but leaves the links alone; Cancel gives up both.
        if (answer == Answer::No)
            planned.clear();
    }

    BusyCursor busy;
    // The move comes before the links are written, so a failure here leaves the files' contents
    // untouched.
    if (const QString failure = MoveWithoutReplacing(move.from, move.to); !failure.isEmpty()) {
        tell(program, shown(move.from) + QStringLiteral(" could not be moved to ") + shown(move.to) +
                          QStringLiteral(": ") + failure);
        return false;
    }
    Done done{move.from, move.to, {}, {}};
    QList<std::pair<QString, std::pair<QByteArray, QByteArray>>> writes;
    for (const Planned &p : planned)
        if (!p.window) {
            // The file may itself have moved, so it is written at its new place: with /s/a moved
            // to /s/b, the links of /s/a/x.html go into /s/b/x.html. The record for undo keeps the
            // old path.
            writes.append({MovedPath(p.path, move), {p.before, p.after}});
            done.files.append({p.path, p.before, p.after});
        }
    if (QString failure = writeAll(writes); !failure.isEmpty()) {
        // writeAll has already tried to restore the contents at the moved paths, so the move
        // itself is reversed only now.
        const QString back = MoveWithoutReplacing(move.to, move.from);
        failure += back.isEmpty() ? QStringLiteral("\r\nNothing was moved or changed.")
                                  : QStringLiteral("\r\nThe links were put back, but ") + shown(move.to) +
                                        QStringLiteral(" could not be moved back: ") + back;
        tell(program, QStringLiteral("The links could not be updated: ") + failure);
        return false;
    }
    FileRenamed(program, move.from, move.to);
    for (const Planned &p : planned)
        if (p.window) {
            // Read before the text is replaced, since that edit may itself mark the document as
            // modified; undo needs the earlier state. The new links are not saved here.
            const bool wasModified = program.documents.state(p.window->slot()).IsModified;
            p.window->Text1->replaceAllBytes(p.after);
            done.documents.append({p.window, p.before, p.after, wasModified});
        }
    // Only the latest successful move can be undone. One that was refused or failed returned
    // earlier and leaves the previous record in place.
    m_last = std::move(done);
    if (program.host)
        program.host->refreshActions();
    return true;
}

bool SiteMoves::undo(Program &program)
{
    if (!m_last)
        return false;
    // Refers into m_last, which must therefore stay set until the last use below.
    const Done &done = *m_last;
    // Reports the reason and gives false for the caller to return. The record is kept, so undo can
    // be tried again once the obstacle is gone.
    auto cannot = [&program](const QString &why) {
        tell(program, QStringLiteral("The move cannot be undone: ") + why);
        return false;
    };
    // This is the move as it was made, not its reverse, so that MovedPath gives the place where
    // each file is now.
    const SiteMove move{done.from, done.to};
    if (!present(done.to))
        return cannot(shown(done.to) + QStringLiteral(" is no longer there."));
    if (present(done.from))
        return cannot(shown(done.from) + QStringLiteral(" exists again."));
    // Each file must still hold exactly the bytes the move wrote, or putting back the old ones
    // would lose later changes. All these checks come before anything is touched.
    for (const Written &f : done.files) {
        QFile now(MovedPath(f.path, move));
        if (!now.open(QIODevice::ReadOnly) || now.readAll() != f.after)
            return cannot(shown(now.fileName()) + QStringLiteral(" has changed since."));
    }
    for (const Edited &e : done.documents) {
        // The pointer turns null when the window is closed, and then there is no text left to put
        // back.
        if (!e.window)
            return cannot(QStringLiteral("a document whose links it changed has been closed since."));
        if (e.window->Text1->bytes() != e.after)
            return cannot(shown(e.window->caption()) + QStringLiteral(" has been edited since."));
    }

    BusyCursor busy;
    if (const QString failure = MoveWithoutReplacing(done.to, done.from); !failure.isEmpty())
        return cannot(shown(done.to) + QStringLiteral(" could not be moved back: ") + failure);
    QList<std::pair<QString, std::pair<QByteArray, QByteArray>>> writes;
    // Old and new are swapped against move(): the bytes from before the move are written, and the
    // later ones are what writeAll restores on a failure. The files are back at their first paths
    // by now, so no mapping is needed.
    for (const Written &f : done.files)
        writes.append({f.path, {f.after, f.before}});
    if (QString failure = writeAll(writes); !failure.isEmpty()) {
        // With the contents restored, the move is made again so that disk and record agree and
        // undo stays possible.
        const QString again = MoveWithoutReplacing(done.from, done.to);
        return cannot(failure + (again.isEmpty() ? QStringLiteral("\r\nThe move stands as it was.")
                                                 : QStringLiteral("\r\n") + shown(done.from) +
                                                       QStringLiteral(" could not be moved again: ") + again));
    }
    // The arguments are reversed, so the windows' captions go back to the old paths.
    FileRenamed(program, done.to, done.from);
    for (const Edited &e : done.documents) {
        TextBox *text = e.window->Text1;
        // The move's edit is the step Undo takes back; should it not be, the text is set as it was.
        if (text->canUndo())
            text->undo();
        if (text->bytes() != e.before)
            text->replaceAllBytes(e.before);
        // A document that was unmodified before the move has its old text again and is marked so;
        // one with unsaved changes keeps its mark.
        if (!e.wasModified)
            program.documents.setModified(e.window->slot(), false);
    }
    // Cleared only after a full undo, which therefore works once for each move.
    m_last.reset();
    if (program.host)
        program.host->refreshActions();
    return true;
}
