// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchCommands.h"

#include "core/text/FindNext.h"
#include "core/text/SearchTarget.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "search/SearchDialog.h"

#include <QDialog>

namespace
{
// The active editor window's text box as the engine sees it.
class EditorTarget : public SearchTarget
{
public:
    // Keeps a plain pointer without owning the window. FindNext makes the target on the stack for
    // a single call, so the window has to outlast only that.
    explicit EditorTarget(frmNotePad *window) : m_window(window) {}
    QString text() const override { return m_window->Text1->allText(); }
    bool holds(const QString &text) const override { return m_window->Text1->encoding().holds(text); }
    int selStart() const override { return m_window->Text1->selStart(); }
    int selLength() const override { return m_window->Text1->selLength(); }
    void select(int start, int length) override
    {
        TextBox *box = m_window->Text1;
        box->setSelStart(start);
        box->setSelLength(length);
        // Brings the editor's window forward and gives it the keyboard, which may be with the
        // search dialog when a match is found.
        box->activateWindow();
        box->setFocus();
    }

private:
    frmNotePad *m_window;
};
} // namespace

// With no editor open the engine is still called, with a null target that it treats as an empty
// text, so the reply to the user comes from one place.
void FindNext(Program &program)
{
    frmNotePad *window = program.activeEditor();
    if (!window) {
        FindNext(program.search, nullptr, program.prompter);
        return;
    }
    EditorTarget target(window);
    FindNext(program.search, &target, program.prompter);
}

void FindNextCommand(Program &program)
{
    if (program.search.FindText.isEmpty())
        ShowSearchDialog(program, SearchDialogKind::Find);
    else
        FindNext(program);
}

// Closing also deletes the dialog, since SearchDialog sets WA_DeleteOnClose.
void CloseSearchDialogs(Program &program)
{
    if (program.searchDialog)
        program.searchDialog->close();
}
