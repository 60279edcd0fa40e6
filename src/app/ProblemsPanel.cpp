// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProblemsPanel.h"

#include "core/state/SettingsStore.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/problems/ProblemList.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>

namespace
{
// Enter on an entry activates it, whatever the style says about single clicks.
class ProblemListWidget : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
            Q_EMIT itemDoubleClicked(currentItem());
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};
} // namespace

ProblemsPanel::ProblemsPanel(Program &program, QWidget *parent)
    : QDockWidget(QStringLiteral("Problems"), parent), m_program(program)
{
    setObjectName(QStringLiteral("dockProblems"));
    setFeatures(QDockWidget::DockWidgetClosable);
    m_list = new ProblemListWidget(this);
    m_list->setObjectName(QStringLiteral("lstProblems"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    setWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { activate(m_list->row(item)); });
    hide();
}

void ProblemsPanel::follow(frmNotePad *editor)
{
    if (m_editor == editor)
        return;
    if (m_editor)
        m_editor->problems->disconnect(this);
    m_editor = editor;
    if (editor)
        connect(editor->problems, &ProblemList::changed, this, &ProblemsPanel::refill);
    refill();
    if (!editor)
        hide(); // no document, nothing to list
}

void ProblemsPanel::open()
{
    m_program.settings.StoreSetting(Key::Settings, Key::ProblemsClosed, BoolText(false));
    show();
    raise();
}

void ProblemsPanel::closeEvent(QCloseEvent *event)
{
    // Only the user closes the panel; the program hides it.
    m_program.settings.StoreSetting(Key::Settings, Key::ProblemsClosed, BoolText(true));
    QDockWidget::closeEvent(event);
}

void ProblemsPanel::refill()
{
    const QList<PageProblem> problems = m_editor ? m_editor->problems->problems() : QList<PageProblem>();
    if (problems == m_shown)
        return;
    m_shown = problems;
    m_list->clear();
    for (const PageProblem &p : problems) {
        auto *item = new QListWidgetItem(ProblemText(p), m_list);
        item->setIcon(style()->standardIcon(p.severity == ProblemSeverity::Error ? QStyle::SP_MessageBoxCritical
                                                                                 : QStyle::SP_MessageBoxWarning));
    }
    if (!problems.isEmpty() && isHidden() && !m_program.settings.problemsClosed())
        show();
}

void ProblemsPanel::activate(int row)
{
    if (!m_editor || row < 0 || row >= m_shown.size())
        return;
    PageProblem problem = m_shown[row];
    frmNotePad *window = m_editor;
    if (!problem.file.isEmpty()) {
        // A problem in an included file (or a script file of the page's own): that file's window,
        // opened as File Open opens it when it is not open yet. A script from the web has none.
        if (!QFileInfo(problem.file).isAbsolute() || !m_program.host)
            return;
        window = m_program.host->openFile(problem.file);
        if (!window)
            return;
        problem.file.clear();
    }
    window->problems->showProblem(problem);
}
