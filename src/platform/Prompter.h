// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that asks the user goes through this one interface: message boxes, the input box and
// the file dialogs. The program shows Qt dialogs (QtPrompter); tests answer through a scripted one.
#pragma once

#include <QString>
#include <optional>

enum class Buttons { OK, YesNo, YesNoCancel };
enum class Icon { None, Question, Exclamation };
enum class Answer { OK, Yes, No, Cancel };

// What a file dialog is shown with: its caption, filter list ("Name (*.a *.b);;All Files (*)"),
// start folder (empty: the dialog's own default) and proposed file name.
struct FileDialogRequest {
    QString caption;
    QString filter;
    QString folder;
    QString fileName;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    // A message box titled "Tagsmith"; detail, when given, is shown below the text (a list of
    // names the question is about).
    virtual Answer message(const QString &text, Buttons buttons, Icon icon, const QString &detail = {}) = 0;
    // The input box; the empty text when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title) = 0;
    // File dialogs: the chosen full path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
    // A folder dialog (the request's filter and file name unused): the chosen folder, or nothing.
    virtual std::optional<QString> chooseFolder(const FileDialogRequest &request) = 0;
};
