// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/problems/ProblemList.h"

#include "editor/EditorStatusBar.h"
#include "editor/problems/ProblemChecker.h"
#include "editor/problems/ProblemMarks.h"
#include "editor/text/TextBox.h"

#include <QTimer>

#include <utility>

// Merges two sources of problems into one list: the result of the last page check, replaced whole
// when it changes, and the script errors, which gather one by one. A change leads to update, at
// once or through the pause timer, and update hands the merged list to the margin marks, sets the
// status bar's count and emits changed. Script errors are taken only between check and clear,
// which switch m_checking on and off. The stopped notice and the line for surplus errors are not
// stored but added as problems builds the list.
const QString ProblemList::StoppedCheck =
    QStringLiteral("The page check was stopped before it finished, so the page's problems are not known.");

ProblemList::ProblemList(TextBox *box, EditorStatusBar *statusBar, QObject *parent)
    : QObject(parent), m_box(box), m_checker(new ProblemChecker(this)), m_marks(new ProblemMarks(box)),
      m_statusBar(statusBar)
{
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(250);
    // The first error of a burst is shown at once, later ones together: errors at 0, 100 and 200
    // ms are shown at 0 and at 250 ms. The timer is no longer active here, so updateSoon shows the
    // list and starts the next pause.
    connect(m_pause, &QTimer::timeout, this, [this] {
        if (std::exchange(m_pending, false))
            updateSoon();
    });
    connect(m_checker, &ProblemChecker::checked, this, [this](const QList<PageProblem> &problems, bool completed) {
        // A check that was ended (it took too long, or its helper was killed) found nothing: that
        // is said, rather than an empty list that looks like a page without problems.
        if (problems == m_checked && completed != m_checkStopped)
            return;
        m_checked = problems;
        m_checkStopped = !completed;
        update();
    });
}

ProblemList::~ProblemList()
{
    // No QObject, so no parent deletes it, unlike the checker and the timer.
    delete m_marks;
}

void ProblemList::check(const QByteArray &page, const PageCheckSource &source)
{
    m_checking = true;
    m_checker->check(page, source);
}

void ProblemList::clear()
{
    m_checking = false;
    if (m_checked.isEmpty() && m_scripts.isEmpty())
        return;
    m_checked.clear();
    m_checkStopped = false;
    m_scripts.clear();
    m_scriptKeys.clear();
    m_moreScripts = 0;
    update();
}

void ProblemList::clearScriptErrors()
{
    if (m_scripts.isEmpty() && m_moreScripts == 0)
        return;
    m_scripts.clear();
    m_scriptKeys.clear();
    m_moreScripts = 0;
    update();
}

void ProblemList::addScriptError(const PageProblem &problem)
{
    if (!m_checking)
        return;
    // A script that throws on every tick of a timer is named once.
    const QString key = problem.file + QLatin1Char('\n') + QString::number(problem.line) + QLatin1Char('\n') +
                        QString::number(problem.column) + QLatin1Char('\n') + problem.message;
    if (m_scriptKeys.contains(key))
        return;
    // The key of an error past the limit is not stored, which keeps the set bounded; the counter
    // therefore goes up for repeats of such an error too.
    if (m_scripts.size() >= MaxScriptErrors) {
        ++m_moreScripts;
    } else {
        m_scriptKeys.insert(key);
        m_scripts.append(problem);
    }
    updateSoon();
}

void ProblemList::updateSoon()
{
    if (m_pause->isActive()) {
        m_pending = true;
        return;
    }
    update();
    m_pause->start();
}

QList<PageProblem> ProblemList::problems() const
{
    QList<PageProblem> all = m_checked + m_scripts;
    SortProblems(all);
    // Added after the sort, so that the notice stays on top whatever lines the problems have.
    if (m_checkStopped) {
        PageProblem stopped;
        stopped.message = StoppedCheck;
        all.prepend(stopped);
    }
    if (m_moreScripts > 0) {
        PageProblem more;
        more.severity = ProblemSeverity::Error;
        more.message = QStringLiteral("%1 more script errors").arg(m_moreScripts);
        all.append(more);
    }
    return all;
}

std::optional<int> ProblemList::nextLine(int line, bool forward) const
{
    std::optional<int> first, last, next;
    for (const PageProblem &p : problems()) {
        if (!p.file.isEmpty() || p.line < 1)
            continue;
        if (!first)
            first = p.line;
        last = p.line;
        if (forward && p.line > line && !next)
            next = p.line;
        if (!forward && p.line < line)
            next = p.line;
    }
    return next ? next : (forward ? first : last);
}

void ProblemList::showProblem(const PageProblem &problem)
{
    if (!problem.file.isEmpty() || problem.line < 1)
        return;
    m_box->setSelStart(m_box->fromByte(ProblemMarks::bytePosition(m_box, problem)));
    m_box->ensureCursorVisible();
    m_box->setFocus();
}

void ProblemList::goToNext(bool forward)
{
    // The caret's line counts from 0 and problem lines from 1, hence the one added.
    if (const std::optional<int> line = nextLine(m_box->caretLine() + 1, forward)) {
        PageProblem start;
        start.line = *line;
        showProblem(start);
    }
}

void ProblemList::update()
{
    const QList<PageProblem> all = problems();
    m_marks->show(all);
    // Counts real problems only, without the two added lines: 4 from the check, 2000 script errors
    // kept and 35 beyond them give 2039.
    m_statusBar->setProblemCount(int(m_checked.size() + m_scripts.size()) + m_moreScripts);
    Q_EMIT changed();
}
