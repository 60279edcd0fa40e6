// SPDX-License-Identifier: GPL-3.0-or-later
// The insertion step every markup generator ends with, and the HTML menu's direct insertions. The
// generators themselves are plain code in core/; the dialogs that run them live beside this file,
// with the typing rules of their boxes in LineBoxRules.h.
#pragma once

#include "core/html/TagCase.h"

#include <QString>

class TextBox;
struct Program;

// The folder of the active document, up to and including its last "/", or the empty text (an
// unsaved document, or no document at all).
QString ActiveDocumentFolder(Program &program);

// The caption of the active document (its path, or "Untitled:" and its number), or the empty text.
QString ActiveDocumentCaption(Program &program);
// The folder the active document's addresses are resolved against, as its preview resolves them:
// its own folder, or the default folder for an untitled document (and with no document at all).
QString ActiveLinkFolder(Program &program);

// The text box of the main window's active editor window, or none.
TextBox *ActiveTextBox(Program &program);

// The window the markup dialogs stand over: the main window, or none.
class QWidget;
QWidget *DialogParent(Program &program);

// A Browse button: shows the open dialog and gives back the chosen file's address relative to
// linkFolder (RelativeLink). lastChosenPath is the dialog's remembered path (empty when the wizard
// opened): Cancel gives back the last file chosen, or the empty text when none was chosen yet.
struct FileDialogRequest;
class Prompter;
QString BrowseLink(Prompter &prompter, const FileDialogRequest &request, QString &lastChosenPath,
                   const QString &linkFolder);

// Replaces the selection with the text; the caret ends behind it. Nothing happens without a box.
void InsertAtCaret(TextBox *box, const QString &text);

// The direct insertions of the HTML menu; each leaves the caret between the empty quotes.
void InsertHyperlink(TextBox *box, TagCase tagCase); // wraps the selection
void InsertImage(TextBox *box, TagCase tagCase);
void InsertServerSideInclude(TextBox *box, TagCase tagCase);
// The same on the active editor window, in the tag case of the settings.
void InsertHyperlink(Program &program);
void InsertImage(Program &program);
void InsertServerSideInclude(Program &program);
