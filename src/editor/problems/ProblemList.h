// SPDX-License-Identifier: GPL-3.0-or-later
// The problems of one editor window's page: what the last check found (markup and missing files,
// from the helper process ProblemChecker runs) and the errors of the page's own scripts in the
// preview since its last update. It keeps the margin marks (ProblemMarks) and the status bar's
// count in step, and says when the list changed; the main window's Problems panel lists it.
#pragma once

#include "core/check/PageCheck.h"

#include <QObject>

#include <optional>

class EditorStatusBar;
class ProblemChecker;
class ProblemMarks;
class TextBox;

class ProblemList : public QObject
{
    Q_OBJECT
public:
    ProblemList(TextBox *box, EditorStatusBar *statusBar, QObject *parent);
    ~ProblemList() override;

    ProblemChecker *checker() const { return m_checker; }

    // Checks the page (UTF-8) of a document where the source says; the list changes when it is done.
    void check(const QByteArray &page, const PageCheckSource &source);
    // No problems at all, and no script errors taken (checking is off, or the document is no page).
    void clear();
    // The preview was updated: its script errors so far are gone. Then its scripts' errors as they come.
    void clearScriptErrors();
    void addScriptError(const PageProblem &problem);

    // Every problem, in line order.
    QList<PageProblem> problems() const;
    // The line of the document's next problem after line (or previous, before it), going round the
    // end; none when the document has no problem of its own.
    std::optional<int> nextLine(int line, bool forward) const;
    // Puts the caret on the problem (one of the document's own) and the focus in the text.
    void showProblem(const PageProblem &problem);
    // F8 and Shift+F8: the caret to the next or previous problem's line.
    void goToNext(bool forward);

Q_SIGNALS:
    void changed();

private:
    void update();

    TextBox *m_box = nullptr;
    ProblemChecker *m_checker = nullptr;
    ProblemMarks *m_marks = nullptr;
    EditorStatusBar *m_statusBar = nullptr;
    QList<PageProblem> m_checked, m_scripts;
    bool m_checking = false; // checks run (script errors are taken only then)
};
