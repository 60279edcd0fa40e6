// SPDX-License-Identifier: GPL-3.0-or-later
// The problems of one editor window's page: what the last check found (markup and missing files,
// from the helper process ProblemChecker runs) and the errors of the page's own scripts in the
// preview since its last update. It keeps the margin marks (ProblemMarks) and the status bar's
// count in step, and says when the list changed; the main window's Problems panel lists it.
#pragma once

#include "core/check/PageCheck.h"

#include <QObject>
#include <QSet>

#include <optional>

class EditorStatusBar;
class ProblemChecker;
class ProblemMarks;
class TextBox;
class QTimer;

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
    // The preview was updated: its script errors so far are gone. Then its scripts' errors as they come:
    // each one once, the first MaxScriptErrors of them, the list shown anew at most a few times a
    // second (a page may throw thousands).
    void clearScriptErrors();
    void addScriptError(const PageProblem &problem);
    static constexpr int MaxScriptErrors = 2000;
    // The line that stands first while the last check was stopped before it finished.
    static const QString StoppedCheck;

    // Every problem, in line order; after them, when the page threw more script errors than are
    // kept, a line that says how many more there were.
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
    // Shows the list anew now, or once the pause since the last time has passed.
    void updateSoon();

    TextBox *m_box = nullptr;
    ProblemChecker *m_checker = nullptr;
    ProblemMarks *m_marks = nullptr;
    EditorStatusBar *m_statusBar = nullptr;
    QList<PageProblem> m_checked, m_scripts;
    QSet<QString> m_scriptKeys;  // the script errors taken, to tell one seen before at once
    int m_moreScripts = 0;       // script errors beyond MaxScriptErrors
    bool m_checkStopped = false; // the last check was ended before it finished
    QTimer *m_pause = nullptr;   // since the list was last shown
    bool m_pending = false;      // shown when the pause ends
    bool m_checking = false;     // checks run (script errors are taken only then)
};
