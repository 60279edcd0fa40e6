// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditCommands.h"

#include "editor/text/TextBox.h"

#include <QApplication>
#include <QClipboard>

// Carries out clipboard and undo commands on the text box handed in, doing nothing for a null one;
// Cut and Copy also stop at an empty selection, so the clipboard keeps what it held.
void Cut(TextBox *text)
{
    if (!text || text->selLength() == 0)
        return;
    QApplication::clipboard()->setText(text->selText());
    // Comes after the copy, since the selected text is gone once replaced.
    text->replaceSelection(QString());
}

void Copy(TextBox *text)
{
    if (!text || text->selLength() == 0)
        return;
    QApplication::clipboard()->setText(text->selText());
}

void Paste(TextBox *text)
{
    if (text)
        text->replaceSelection(QApplication::clipboard()->text());
}

void Undo(TextBox *text)
{
    if (text && text->canUndo())
        text->undo();
}

void Redo(TextBox *text)
{
    if (text && text->canRedo())
        text->redo();
}

void SelectAll(TextBox *text)
{
    if (!text)
        return;
    text->setSelStart(0);
    text->setSelLength(text->textLength());
}
