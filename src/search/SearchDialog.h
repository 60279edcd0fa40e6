// SPDX-License-Identifier: GPL-3.0-or-later
// What the Find and Replace dialogs share: the query box, the two check boxes, Find Next and
// Cancel, and ShowSearchDialog, which opens either. The dialogs keep nothing of their own: the
// search text and the options live in the program's SearchState. frmFind and frmReplace add
// their own buttons.
#pragma once

#include <QDialog>

struct Program;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

enum class SearchDialogKind { Find, Replace };

// Opens the Find or the Replace dialog, modeless and owned by the main window, filled with the
// editor's selected text or else the last search text; at most one of the two is open.
void ShowSearchDialog(Program &program, SearchDialogKind kind);

class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    virtual SearchDialogKind kind() const = 0;

    QLabel *Label1 = nullptr;
    QLineEdit *txtquery = nullptr;  // the search text
    QCheckBox *chkCase = nullptr;   // MatchCase
    QCheckBox *chkWhole = nullptr;  // WholeWord
    QPushButton *cmdFind = nullptr; // Find Next, the default button
    QPushButton *cmdCancel = nullptr;

protected:
    SearchDialog(Program &program, QWidget *parent, const QString &caption, const QString &queryCaption);

    QLineEdit *addField(QLabel *&label, const char *labelName, const QString &labelCaption, const char *boxName);
    QPushButton *addButton(const char *name, const QString &caption);
    // The buttons that need a search text: enabled exactly when the query box is not empty.
    void needsQuery(QPushButton *button);

    // FindText := the query box; Find Next.
    void findNext();
    // FindText := the query box; this dialog closes and the other one opens.
    void changeOver(SearchDialogKind to);
    // Cancel stores the entries the dialog reads back, then closes.
    virtual void cancel() = 0;

    void keyPressEvent(QKeyEvent *event) override;

    Program &m_program;

private:
    void queryChanged();

    QGridLayout *m_fields = nullptr;
    QVBoxLayout *m_buttons = nullptr;
    QList<QPushButton *> m_needQuery;
};
