// The insertion step every markup generator ends with, the tag case, the active document's folder
// and the small behaviours the wizard dialogs share (digits-only boxes, select-all on focus, Browse).
#pragma once

#include <QString>

class SettingsStore;
class TextBox;
class QLineEdit;
class Prompter;
struct Program;
struct FileDialogRequest;

// The whole text in lower case, or upper case when the lowercase option is off; read afresh each call.
QString ApplyTagCase(const SettingsStore &settings, const QString &text);
// Replaces the selection with the text; the caret ends behind it.
void InsertAtCaret(TextBox *target, const QString &text);
// The active document's folder with its trailing "/", or empty for an unsaved document.
QString ActiveDocumentFolder(Program &program);
// Typed characters other than digits are discarded; Backspace passes; pasted text is not filtered.
void AcceptDigitsOnly(QLineEdit *box);
// Focusing the box selects its whole text.
void SelectAllOnFocus(QLineEdit *box);
// Shows the open dialog; the name of the last file chosen (after its last "/"), or empty if none yet.
QString BrowseFileName(Prompter &prompter, const FileDialogRequest &request, QString &lastChosenPath);
