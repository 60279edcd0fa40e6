// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/InsertDialog.h"

#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "insert/Insertion.h"
#include "insert/LineBoxRules.h"
#include "platform/Prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the frame the insertion dialogs have in common and carries a dialog's markup into the
// text. The constructor takes hold of the active editor once, then creates both buttons; a derived
// dialog lays out its boxes and calls finish last. OK asks the derived markup() for the text and
// inserts it through InsertAtCaret.
InsertDialog::InsertDialog(Program &program, const char *name, const QString &caption, QWidget *parent)
    : FixedDialog(parent ? parent : DialogParent(program)), m_program(program), m_document(program.activeEditor())
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);

    cmdOK = makeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(cmdOK, &QPushButton::clicked, this, &InsertDialog::onOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void InsertDialog::finish(QWidget *firstFocus)
{
    // The dialog's layout must be set by now, since it is used without a check. The size has to
    // settle before centring, which would otherwise work from the old one.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(this);
    firstFocus->setFocus();
}

void InsertDialog::warn(const QString &text)
{
    m_program.prompter.message(text, Buttons::OK, Icon::Exclamation);
}

QLineEdit *InsertDialog::addBox(QGridLayout *grid, int row, int column, const QString &label, const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    grid->addWidget(new QLabel(label, this), row, column);
    grid->addWidget(box, row, column + 1);
    return box;
}

QLineEdit *InsertDialog::addNumberBox(QGridLayout *grid, int row, int column, const QString &label, const char *name,
                                      int maxLength, bool selectAllOnFocus)
{
    QLineEdit *box = addBox(grid, row, column, label, name);
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(maxLength);
    // Room for two digits more than the limit, plus 12 pixels: with maxLength 4 and a digit 7
    // pixels wide, 7 * 6 + 12 = 54.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (maxLength + 2) + 12);
    AcceptDigitsOnly(box);
    if (selectAllOnFocus)
        SelectAllOnFocus(box);
    return box;
}

void InsertDialog::onOK()
{
    // Only a missing value keeps the dialog open; an empty string counts as markup and closes it.
    const std::optional<QString> text = markup();
    if (!text)
        return;
    // Null when no editor was active at opening or the window has closed since; the dialog then
    // closes without inserting.
    if (m_document)
        InsertAtCaret(m_document->Text1, *text);
    accept();
}
