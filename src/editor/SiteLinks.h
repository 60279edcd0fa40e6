// SPDX-License-Identifier: GPL-3.0-or-later
// An editor window's ways into the rest of its site: Go to File (F12, or Ctrl+click on an address)
// opens the file a href, src, include or JSP include names, and a file dragged from the Site panel
// into the text is written there as its address (with Ctrl, as the element for its kind).
#pragma once

#include <QObject>
#include <QPointer>

class frmNotePad;
class TextBox;
struct Program;

class SiteLinks : public QObject
{
    Q_OBJECT
public:
    // Watches the window's text box.
    SiteLinks(Program &program, frmNotePad *window);

    // Opens the file the address at byte names (the caret at its top), or says plainly why not;
    // false when there is no address there.
    bool goToFile(qsizetype byte);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Program &m_program;
    frmNotePad *m_window;
    // The text box's viewport, only compared with: events come while the window and its text box
    // are being destroyed, and only a user's click or drop reaches them.
    const QObject *m_viewport;
};

// The Edit menu's Go to File, on the active window's caret.
void GoToFile(Program &program);
