// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/Insertion.h"

#include "core/files/DocumentName.h"
#include "core/generate/LinkPath.h"
#include "core/state/SettingsStore.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "platform/Prompter.h"

namespace
{
// Inserts the text and puts the caret a fixed number of characters before its end.
void InsertAndStepBack(TextBox *box, const QString &text, int back)
{
    if (!box)
        return;
    box->replaceSelection(text);
    // After replaceSelection nothing is selected and the caret stands behind the text, so
    // selStart() is the end to count back from. This holds as long as the last back characters go
    // in with their length unchanged.
    box->setSelStart(box->selStart() - back);
}
} // namespace

QString ActiveDocumentFolder(Program &program)
{
    return CaptionFolder(ActiveDocumentCaption(program));
}

QString ActiveDocumentCaption(Program &program)
{
    frmNotePad *window = program.activeEditor();
    return window ? window->caption() : QString();
}

QString ActiveLinkFolder(Program &program)
{
    frmNotePad *window = program.activeEditor();
    return window ? window->previewFolder() : program.settings.defaultDirectory();
}

QString BrowseLink(Prompter &prompter, const FileDialogRequest &request, QString &lastChosenPath,
                   const QString &linkFolder)
{
    // A cancelled dialog leaves lastChosenPath alone, so the address of the earlier choice is
    // worked out again, against the linkFolder given this time.
    if (const auto chosen = prompter.openFile(request))
        lastChosenPath = *chosen;
    return lastChosenPath.isEmpty() ? QString() : RelativeLink(lastChosenPath, linkFolder);
}

TextBox *ActiveTextBox(Program &program)
{
    frmNotePad *window = program.activeEditor();
    return window ? window->Text1 : nullptr;
}

QWidget *DialogParent(Program &program)
{
    // Without a host the result is null, and a dialog built on it has no parent window.
    return program.host ? program.host->dialogParent() : nullptr;
}

void InsertAtCaret(TextBox *box, const QString &text)
{
    if (box)
        box->replaceSelection(text);
}

void InsertHyperlink(TextBox *box, TagCase tagCase)
{
    if (!box)
        return;
    const QString selected = box->selText();
    // The tag case is applied to the two tags separately, so that the selected text between them
    // keeps its own letters.
    const QString text = ApplyTagCase(tagCase, QStringLiteral("<a href=\"\">")) + selected +
                         ApplyTagCase(tagCase, QStringLiteral("</a>"));
    // The 6 is the closing quote and bracket of the opening tag (2) plus the end tag (4). With
    // "abc" selected the step is 3 + 6 = 9, which lands between the quotes of href.
    InsertAndStepBack(box, text, int(selected.size()) + 6);
}

void InsertImage(TextBox *box, TagCase tagCase)
{
    // Steps back over the closing quote and the bracket.
    InsertAndStepBack(box, ApplyTagCase(tagCase, QStringLiteral("<img src=\"\">")), 2);
}

void InsertServerSideInclude(TextBox *box, TagCase tagCase)
{
    // Five characters follow the caret's place: the closing quote, a space, two hyphens and the
    // bracket.
    InsertAndStepBack(box, ApplyTagCase(tagCase, QStringLiteral("<!--#include file=\"\" -->")), 5);
}

void InsertHyperlink(Program &program)
{
    // With no active editor the box is null, and the overload called here does nothing.
    InsertHyperlink(ActiveTextBox(program), program.settings.tagCase());
}

void InsertImage(Program &program)
{
    InsertImage(ActiveTextBox(program), program.settings.tagCase());
}

void InsertServerSideInclude(Program &program)
{
    InsertServerSideInclude(ActiveTextBox(program), program.settings.tagCase());
}
