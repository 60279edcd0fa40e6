// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DiskWatch.h"

#include "core/text/TextFormat.h"
#include "editor/RecoveryKeeper.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "platform/Prompter.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QList>
#include <QTimer>

#include <utility>

DiskWatch::DiskWatch(Program &program, QObject *parent)
    : QObject(parent), m_program(program), m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskWatch::fileChanged);
}

void DiskWatch::matched(frmNotePad *window, const QByteArray &bytes)
{
    if (!window || !window->hasPath())
        return;
    const QString path = window->caption();
    auto it = m_files.find(window);
    if (it == m_files.end()) {
        it = m_files.insert(window, Watched{window, {}, {}, {}});
        connect(window, &QObject::destroyed, this, [this, window] {
            const QString gone = m_files.take(window).path;
            if (!gone.isEmpty())
                m_watcher->removePath(gone);
        });
    }
    if (!it->path.isEmpty() && it->path != path)
        m_watcher->removePath(it->path);
    it->path = path;
    it->known = DiskState::ofBytes(path, bytes);
    it->seen = it->known;
    // A save that put a new file in place of the old one left the watch on the old one.
    m_watcher->removePath(path);
    m_watcher->addPath(path);
}

void DiskWatch::fileChanged(const QString &path)
{
    // A file replaced by renaming another over it, or deleted, is no longer watched; one that is
    // back is watched again.
    if (!m_watcher->files().contains(path) && QFileInfo(path).isFile())
        m_watcher->addPath(path);
    // A check may ask, and a window may close while it does: the windows are taken first.
    QList<QPointer<frmNotePad>> windows;
    for (const Watched &w : std::as_const(m_files))
        if (w.path == path)
            windows.append(w.window);
    for (const QPointer<frmNotePad> &window : windows)
        if (window)
            check(window);
}

void DiskWatch::check(frmNotePad *window)
{
    auto it = m_files.find(window);
    if (it == m_files.end() || !window || it->path != window->caption())
        return;
    if (m_asking) {
        // Looked at again once the question that is up has been answered.
        QTimer::singleShot(0, this, [this, w = QPointer<frmNotePad>(window)] {
            if (w)
                check(w);
        });
        return;
    }
    const DiskState now = DiskState::read(it->path, it->seen);
    if (now.sameContents(it->seen)) {
        it->seen = now; // touched only: its new time saves reading it again
        return;
    }
    it->seen = now;
    const QString path = it->path;
    const int slot = window->slot();
    if (!now.present) {
        m_program.documents.setModified(slot, true);
        m_asking = true;
        m_program.prompter.message(path + QStringLiteral(" is no longer on disk. Save it to keep it."), Buttons::OK,
                                   Icon::Exclamation);
        m_asking = false;
        return;
    }
    if (now.sameContents(it->known))
        return; // back to what the document holds
    const bool modified = m_program.documents.state(slot).IsModified;
    if (modified) {
        QPointer<frmNotePad> asked = window;
        m_asking = true;
        const Answer answer = m_program.prompter.message(
            path + QStringLiteral(" was changed by another program. Reload it and lose your changes?"), Buttons::YesNo,
            Icon::Question);
        m_asking = false;
        if (answer != Answer::Yes || !asked || asked->caption() != path)
            return;
    }
    QByteArray bytes;
    const DiskState read = DiskState::read(path, {}, &bytes);
    if (read.present)
        reload(window, bytes);
}

void DiskWatch::reload(frmNotePad *window, const QByteArray &bytes)
{
    const DocumentText document = ReadDocumentText(bytes);
    window->setFormat(document.format);
    window->Text1->replaceAllBytes(document.text);
    window->keepFileBytes(bytes, document);
    m_program.documents.setModified(window->slot(), false);
    if (m_program.recovery)
        m_program.recovery->discard(window->slot());
    matched(window, bytes);
}

bool DiskWatch::mayOverwrite(frmNotePad *window)
{
    auto it = m_files.find(window);
    if (it == m_files.end() || !window || it->path != window->caption())
        return true;
    // Read whole before the file is written over: no size or time can vouch that another program
    // left it alone (it may have put them back, or written within the same tick of the clock).
    const DiskState now = DiskState::read(it->path, DiskState{});
    if (!now.present || now.sameContents(it->known))
        return true;
    it->seen = now;
    return m_program.prompter.message(it->path + QStringLiteral(" was changed by another program since it was "
                                                                "opened. Overwrite it?"),
                                      Buttons::YesNo, Icon::Question) == Answer::Yes;
}
