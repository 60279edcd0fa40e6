// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/problems/ProblemList.h"

#include "editor/EditorStatusBar.h"
#include "editor/problems/ProblemChecker.h"
#include "editor/problems/ProblemMarks.h"
#include "editor/text/TextBox.h"

ProblemList::ProblemList(TextBox *box, EditorStatusBar *statusBar, QObject *parent)
    : QObject(parent), m_box(box), m_checker(new ProblemChecker(this)), m_marks(new ProblemMarks(box)),
      m_statusBar(statusBar)
{
    connect(m_checker, &ProblemChecker::checked, this, [this](const QList<PageProblem> &problems) {
        if (problems == m_checked)
            return;
        m_checked = problems;
        update();
    });
}

ProblemList::~ProblemList()
{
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
    m_scripts.clear();
    update();
}

void ProblemList::clearScriptErrors()
{
    if (m_scripts.isEmpty())
        return;
    m_scripts.clear();
    update();
}

void ProblemList::addScriptError(const PageProblem &problem)
{
    if (!m_checking || m_scripts.contains(problem))
        return; // a script that throws on every tick of a timer is named once
    m_scripts.append(problem);
    update();
}

QList<PageProblem> ProblemList::problems() const
{
    QList<PageProblem> all = m_checked + m_scripts;
    SortProblems(all);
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
    m_statusBar->setProblemCount(int(all.size()));
    Q_EMIT changed();
}
