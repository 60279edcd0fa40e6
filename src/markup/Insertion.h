// The insertion step every markup generator ends with, the tag case, and the small behaviours the
// wizard dialogs share: digits-only number boxes, select-all on focus and the Browse buttons.
// The dialogs themselves live beside this file; the colour picker in frmColor.
#pragma once

#include "platform/Prompter.h"

#include <QString>

class QChar;
class QLineEdit;
class SettingsStore;
class TextBox;
struct Program;

// The text wholly in lower case when the lowercase setting (absent: True) holds, else in upper
// case. The setting is read afresh on every call, so a change in Options applies at once.
QString ApplyTagCase(const SettingsStore &settings, const QString &text);

// The folder of the active document, up to and including its last "/", or the empty text (an
// unsaved document, or no document at all).
QString ActiveDocumentFolder(Program &program);
// The same rule on a caption: the last "/" among all its characters but the last one.
QString CaptionFolder(const QString &caption);

// The text box of the main window's active editor window, or none.
TextBox *ActiveTextBox(Program &program);

// Replaces the selection with the text; the caret ends behind it. Nothing happens without a box.
void InsertAtCaret(TextBox *box, const QString &text);

// The direct insertions of the HTML menu; each leaves the caret between the empty quotes.
void InsertHyperlink(TextBox *box, const SettingsStore &settings); // wraps the selection
void InsertImage(TextBox *box, const SettingsStore &settings);
void InsertServerSideInclude(TextBox *box, const SettingsStore &settings);
// The same on the active editor window.
void InsertHyperlink(Program &program);
void InsertImage(Program &program);

// The typing rule of a number box: a typed character code passes when it is a digit or Backspace
// (8); any other code gives 0, meaning it is discarded.
int FilterDigitKey(int keyAscii);
// Installs that rule on the box's key presses. Pasted text is not filtered; keys that type no
// character (arrows, Delete, Tab, Enter for the default button) pass.
void AcceptDigitsOnly(QLineEdit *box);
// Installs a typing rule of the same kind with another test for the typed character.
void AcceptTypedOnly(QLineEdit *box, bool (*accepts)(QChar typed));
// Selects the whole text of the box whenever it receives the focus.
void SelectAllOnFocus(QLineEdit *box);

// A number box's value: the decimal value of its leading digits, 0 when there are none.
int NumberBoxValue(const QString &text);

// A Browse button: shows the open dialog and gives back only the file name of the path it chose.
// lastChosenPath is the dialog's remembered path (empty when the wizard opened): Cancel returns
// the name of the last file chosen, or the empty text when none was chosen yet.
QString BrowseFileName(Prompter &prompter, const FileDialogRequest &request, QString &lastChosenPath);

// A file dialog filter written as "Name|*.a;*.b|Other (*.c)|*.c" in the form the file dialogs
// take: "Name (*.a *.b);;Other (*.c)".
QString FileDialogFilter(const QString &barFilter);
