// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RecoveryKeeper.h"

#include "core/files/RecoveryCopy.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "platform/Folders.h"
#include "platform/ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

// Turns notices of changed windows into recovery files on disk. changed() collects windows and
// starts a single-shot timer; writeDue() then takes each modified window's text on its own thread
// and queues the write on a pool of one thread. discard() and discardAll() queue their removals on
// the same pool, so a removal asked for after a write also runs after it. writeNow() and
// writeAll() skip the timer and wait in flush() until the pool is idle.
RecoveryKeeper::RecoveryKeeper(Program &program, QObject *parent) : QObject(parent), m_program(program)
{
    m_writer.setMaxThreadCount(1);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(Delay);
    connect(m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeDue);
}

RecoveryKeeper::~RecoveryKeeper()
{
    m_writer.waitForDone();
}

void RecoveryKeeper::queue(std::function<void()> work)
{
    m_writer.start(std::move(work));
}

void RecoveryKeeper::changed(frmNotePad *window)
{
    if (!m_due.contains(window))
        m_due.append(window);
    // A running count is left alone, so that a copy is never more than a moment behind the typing.
    if (!m_timer->isActive())
        m_timer->start();
}

void RecoveryKeeper::writeDue()
{
    // The list is emptied before the loop, so a later change queues its window afresh.
    const auto due = std::exchange(m_due, {});
    for (const QPointer<frmNotePad> &window : due) {
        if (!window || !m_program.documents.isOpen(window->slot()))
            continue;
        if (!m_program.documents.state(window->slot()).IsModified)
            continue;
        // The text is taken here, on this thread; only the writing goes to the other.
        RecoveryCopy copy{window->hasPath() ? window->caption() : QString(), window->format(), window->Text1->bytes()};
        const QString file = Recovery::fileFor(ProcessProbe::currentPid(), window->slot());
        // The lambda carries values instead of the window, which may be gone when it runs; the
        // destructor waits for the pool, so this stays valid.
        queue([this, copy = std::move(copy), file] {
            QString reason;
            if (!Folders::makeOwnerOnlyPath(Recovery::instanceFolder(ProcessProbe::currentPid()))) {
                reason = QStringLiteral("the folder %1 cannot be made").arg(Recovery::folder());
            } else {
                // QSaveFile replaces the old copy only at commit(), so a failed write leaves the
                // previous one whole.
                QSaveFile out(file);
                if (!out.open(QIODevice::WriteOnly) || out.write(EncodeRecoveryCopy(copy)) < 0 || !out.commit())
                    reason = out.errorString();
            }
            if (!reason.isEmpty() && !m_failedOnce.exchange(true))
                Q_EMIT failed(reason);
        });
    }
}

void RecoveryKeeper::writeNow(frmNotePad *window)
{
    if (!m_program.documents.state(window->slot()).IsModified)
        return;
    if (!m_due.contains(window))
        m_due.append(window);
    writeDue();
    flush();
}

void RecoveryKeeper::writeAll()
{
    if (m_program.host)
        for (frmNotePad *w : m_program.host->editors())
            if (!m_due.contains(w))
                m_due.append(w);
    // Unmodified windows were added too; writeDue() passes over them.
    writeDue();
    flush();
}

void RecoveryKeeper::discard(int slot)
{
    if (m_keeping)
        return;
    // Pending entries go too, or the timer would write the copy again after its removal. Counting
    // down keeps removeAt() from shifting entries still to be visited.
    for (qsizetype i = m_due.size() - 1; i >= 0; --i)
        if (!m_due[i] || m_due[i]->slot() == slot)
            m_due.removeAt(i);
    const QString file = Recovery::fileFor(ProcessProbe::currentPid(), slot);
    queue([file] { QFile::remove(file); });
}

void RecoveryKeeper::discardAll()
{
    if (m_keeping)
        return;
    m_timer->stop();
    m_due.clear();
    const QString folder = Recovery::instanceFolder(ProcessProbe::currentPid());
    queue([folder] { QDir(folder).removeRecursively(); });
    flush();
}

void RecoveryKeeper::flush()
{
    m_writer.waitForDone();
}
