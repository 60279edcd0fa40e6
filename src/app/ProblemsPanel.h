// SPDX-License-Identifier: GPL-3.0-or-later
// The Problems panel below the editor windows: the active document's problems as "line: message".
// It shows itself when the active document has problems, unless the user closed it; closed, it
// stays closed (across starts: the settings keep it) until the Tools menu's Problems shows it again.
// Enter or a double-click on an entry puts the caret on its line, in the file it names when it lies
// in an included file (that file's window, opened as File Open opens it when it is not open). The
// problems are the editor window's ProblemList.
#pragma once

#include "core/check/PageProblems.h"

#include <QDockWidget>
#include <QPointer>

class QListWidget;
class frmNotePad;
struct Program;

class ProblemsPanel : public QDockWidget
{
    Q_OBJECT
public:
    ProblemsPanel(Program &program, QWidget *parent);

    // The editor window whose problems are listed (none: an empty list).
    void follow(frmNotePad *editor);
    // The Tools menu's Problems: shows the panel, and it shows itself from now on.
    void open();
    QListWidget *list() const { return m_list; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refill();
    void activate(int row);

    Program &m_program;
    QListWidget *m_list = nullptr;
    QPointer<frmNotePad> m_editor;
    QList<PageProblem> m_shown;
};
