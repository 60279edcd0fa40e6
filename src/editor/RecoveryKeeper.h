// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a recovery copy of every document with unsaved changes (RecoveryCopy, core/): written a
// second after the first change since the last copy, and at once before a save or a close; removed
// when the document is saved or closed, and with the whole folder at a normal exit. The files are
// written by a thread of their own, in order, so that typing never waits for the disk.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <functional>

class QTimer;
class frmNotePad;
struct Program;

class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    RecoveryKeeper(Program &program, QObject *parent);
    ~RecoveryKeeper() override;

    // The window's text changed.
    void changed(frmNotePad *window);
    // Before something risky (a save, a close): the copy is brought up to date and on disk.
    void writeNow(frmNotePad *window);
    // Every modified document's copy brought up to date and on disk (the program is being ended).
    void writeAll();
    // The document was saved or closed: its copy goes.
    void discard(int slot);
    // A normal exit: this instance's copies and folder go.
    void discardAll();
    // From now on nothing is removed (the program is ended by a signal, the copies must stay).
    void keepEverything() { m_keeping = true; }
    // Waits until every write queued so far is done.
    void flush();

    // How soon after a change the copy is written, at the latest.
    static constexpr int Delay = 1000;

Q_SIGNALS:
    // A copy could not be written; said once per run.
    void failed(const QString &reason);

private:
    void writeDue();
    void queue(std::function<void()> work);

    Program &m_program;
    QTimer *m_timer = nullptr;
    QList<QPointer<frmNotePad>> m_due; // windows whose copy is behind their text
    QThreadPool m_writer;              // one thread: the writes happen in the order they were asked
    bool m_keeping = false;
    std::atomic<bool> m_failedOnce = false;
};
