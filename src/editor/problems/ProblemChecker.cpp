// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/problems/ProblemChecker.h"

#include "core/check/PageCheck.h"

#include <QProcess>
#include <QTimer>

#include <utility>

#include <unistd.h>

// Feeds one page at a time to a child process and turns what it prints into a list of problems. A
// check goes through start, which launches the helper and writes the page to it once it runs; a
// normal exit, a crash and a failed start then all lead to finish, which emits checked and starts
// the waiting page if there is one. A non-null m_process is what marks a check as running, and
// m_limit runs beside it to kill a helper that overstays.
ProblemChecker::ProblemChecker(QObject *parent) : QObject(parent), m_limit(new QTimer(this))
{
    m_limit->setSingleShot(true);
    m_limit->setInterval(DefaultTimeLimit);
    connect(m_limit, &QTimer::timeout, this, [this] {
        if (m_process)
            m_process->kill(); // finished follows, as a crash
    });
}

ProblemChecker::~ProblemChecker()
{
    // Disconnected before the kill, so that the helper's end does not run finish on an object
    // being destroyed. The wait lasts a second at most.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void ProblemChecker::setCommand(const QString &program, const QStringList &leading)
{
    m_program = program;
    m_leading = leading;
}

void ProblemChecker::setTimeLimit(int ms)
{
    m_limit->setInterval(ms);
}

bool ProblemChecker::busy() const
{
    return m_process != nullptr;
}

void ProblemChecker::check(const QByteArray &page, const PageCheckSource &source)
{
    if (m_program.isEmpty())
        return;
    if (m_process) {
        // Overwrites a page already waiting: with A running, B and then C handed over, only C is
        // checked after A.
        m_pending = Pending{page, source};
        return;
    }
    start(page, source);
}

void ProblemChecker::start(const QByteArray &page, const PageCheckSource &source)
{
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { finish(status == QProcess::NormalExit && code == 0); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    // The input is built here and kept in the lambda, so the page need not outlive the call.
    // Closing the channel is how the helper sees the end of its input.
    connect(m_process, &QProcess::started, this, [this, input = PageCheckInput(page, source)] {
        m_process->write(input);
        m_process->closeWriteChannel();
    });
    // The check yields the processor to the editor and the preview: typing never waits for it.
    // Should it fail, the check runs at the editor's priority: slower typing meanwhile, nothing worse.
    m_process->setChildProcessModifier([] { [[maybe_unused]] const int niceness = ::nice(10); });
    m_limit->start();
    m_process->start(m_program, m_leading + PageCheckArguments(source));
}

void ProblemChecker::finish(bool completed)
{
    m_limit->stop();
    QProcess *process = m_process;
    // Cleared before checked is emitted, so a receiver may call check and get a new process at
    // once. The test of m_process below then keeps the waiting page back until that one ends.
    m_process = nullptr;
    const QList<PageProblem> problems =
        completed ? ParseProblems(process->readAllStandardOutput()) : QList<PageProblem>();
    process->disconnect(this);
    // Not deleted directly, as finish runs inside one of this process's own signals.
    process->deleteLater();
    Q_EMIT checked(problems, completed);
    if (m_pending && !m_process) {
        const Pending next = *std::exchange(m_pending, std::nullopt);
        start(next.page, next.source);
    }
}
