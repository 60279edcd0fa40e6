// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchDialog.h"

#include "desktop/FixedDialog.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "search/SearchCommands.h"
#include "search/frmFind.h"
#include "search/frmReplace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <QPushButton>
#include <limits>

// Shows the Find or Replace dialog and links the fields they share to the program's search state.
// ShowSearchDialog keeps a visible dialog of the kind asked for, or else makes a new one, and
// fills it from the editor's selection or the last search text. The option boxes write to the
// state at once, while the query is stored only by findNext() and changeOver(). Constructors of
// the derived dialogs can add their own rows and buttons through addField(), addButton() and
// needsQuery().
void ShowSearchDialog(Program &program, SearchDialogKind kind)
{
    if (!program.host)
        return;
    QWidget *owner = program.host->dialogParent();
    frmNotePad *window = program.activeEditor();
    const QString selected = window ? window->Text1->selText() : QString();

    // A dialog that is closing (hidden, its deletion pending) does not count as open.
    auto *dialog = qobject_cast<SearchDialog *>(program.searchDialog.data());
    // A visible dialog of the other kind is closed first, so that Find and Replace are not open
    // together; a hidden one is merely let go.
    if (dialog && (dialog->kind() != kind || !dialog->isVisible())) {
        if (dialog->isVisible())
            dialog->close();
        dialog = nullptr;
    }
    if (!dialog) {
        if (kind == SearchDialogKind::Find)
            dialog = new frmFind(program, owner);
        else
            dialog = new frmReplace(program, owner);
        program.searchDialog = dialog;
    }

    dialog->txtquery->setText(selected.isEmpty() ? program.search.FindText : selected);
    // setText() reaches queryChanged(), which also resets this, only when the text differs.
    // Opening the dialog again with the same text needs the reset here.
    program.search.Phase = 0;
    // The boxes show the options in force; ticking them stores the same values again.
    dialog->chkCase->setChecked(program.search.MatchCase);
    dialog->chkWhole->setChecked(program.search.WholeWord);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The remembered text is selected, so that typing replaces it.
    dialog->txtquery->setFocus();
    dialog->txtquery->selectAll();
}

SearchDialog::SearchDialog(Program &program, QWidget *parent, const QString &caption, const QString &queryCaption)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_program(program)
{
    // Each close destroys the dialog, so a later ShowSearchDialog builds a new one and nothing may
    // rely on the old pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(caption);

    auto *columns = new QHBoxLayout(this);
    // Holds the dialog at the size its layout asks for, so the user cannot resize it.
    columns->setSizeConstraint(QLayout::SetFixedSize);
    auto *left = new QVBoxLayout;
    // The grid must exist before the first addField(), which puts its widgets into it.
    m_fields = new QGridLayout;
    left->addLayout(m_fields);
    txtquery = addField(Label1, "Label1", queryCaption, "txtquery");
    chkCase = new QCheckBox(QStringLiteral("Match &Case"), this);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    chkWhole = new QCheckBox(QStringLiteral("Find &Whole Word Only"), this);
    chkWhole->setObjectName(QStringLiteral("chkWhole"));
    left->addWidget(chkCase);
    left->addWidget(chkWhole);
    left->addStretch();
    m_buttons = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(m_buttons);

    connect(txtquery, &QLineEdit::textChanged, this, &SearchDialog::queryChanged);
    // Ticked or greyed both count as ticked.
    connect(chkCase, &QCheckBox::stateChanged, this,
            [this](int state) { m_program.search.MatchCase = state != Qt::Unchecked; });
    connect(chkWhole, &QCheckBox::stateChanged, this,
            [this](int state) { m_program.search.WholeWord = state != Qt::Unchecked; });
}

// Hands the label back through the reference and the box as the result. Taking rowCount() as the
// row puts each field below those added before.
QLineEdit *SearchDialog::addField(QLabel *&label, const char *labelName, const QString &labelCaption,
                                  const char *boxName)
{
    const int row = m_fields->rowCount();
    label = new QLabel(labelCaption, this);
    label->setObjectName(QLatin1String(labelName));
    auto *box = new QLineEdit(this);
    box->setObjectName(QLatin1String(boxName));
    // A selection of any length is searched for (and replaced) whole, not cut at QLineEdit's 32,767.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setMinimumWidth(220);
    // Lets the shortcut letter in the label's caption move the focus to the box.
    label->setBuddy(box);
    m_fields->addWidget(label, row, 0);
    m_fields->addWidget(box, row, 1);
    return box;
}

QPushButton *SearchDialog::addButton(const char *name, const QString &caption)
{
    QPushButton *button = FixedDialog::makeButton(this, name, caption);
    m_buttons->addWidget(button);
    return button;
}

// Sets the button's state at once as well as adding it to the list, because queryChanged() runs
// only at the next edit. txtquery must exist already.
void SearchDialog::needsQuery(QPushButton *button)
{
    m_needQuery.append(button);
    button->setEnabled(!txtquery->text().isEmpty());
}

void SearchDialog::queryChanged()
{
    m_program.search.Phase = 0;
    for (QPushButton *button : std::as_const(m_needQuery))
        button->setEnabled(!txtquery->text().isEmpty());
}

// The text is stored first, since the engine reads it from the shared state and not from the
// dialog.
void SearchDialog::findNext()
{
    m_program.search.FindText = txtquery->text();
    FindNext(m_program);
}

// The query is stored first because the next dialog shows it when nothing is selected in the
// editor. close() hides this dialog but puts off its deletion, so m_program can still be used on
// the next line, where ShowSearchDialog finds it hidden and makes a new one.
void SearchDialog::changeOver(SearchDialogKind to)
{
    m_program.search.FindText = txtquery->text();
    close();
    ShowSearchDialog(m_program, to);
}

void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button; the close box (which rejects the dialog) stores nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button runs whatever is connected to its click, which QDialog's own
        // handling of Escape would pass by.
        cmdCancel->click();
        return;
    }
    // QDialog sees the key only if PressButtonForEnter did not take it, so one Enter is not
    // handled twice.
    if (!PressButtonForEnter(this, event))
        QDialog::keyPressEvent(event);
}
