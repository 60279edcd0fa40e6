// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/frmFind.h"

#include "editor/Program.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// Builds the Find dialog on the shared base and connects its three buttons to searching,
// cancelling and changing over to Replace. The buttons must be made before they are registered or
// connected.
frmFind::frmFind(Program &program, QWidget *parent)
    : SearchDialog(program, parent, QStringLiteral("Find"), QStringLiteral("Fi&nd What:"))
{
    setObjectName(QStringLiteral("frmFind"));
    cmdFind = addButton("cmdFind", QStringLiteral("&Find Next"));
    cmdCancel = addButton("cmdCancel", QStringLiteral("Cancel"));
    cmdReplace = addButton("cmdReplace", QStringLiteral("&Replace..."));
    cmdFind->setDefault(true);
    needsQuery(cmdFind);

    connect(cmdFind, &QPushButton::clicked, this, &frmFind::findNext);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFind::cancel);
    connect(cmdReplace, &QPushButton::clicked, this, [this] { changeOver(SearchDialogKind::Replace); });
}

// The stored entries are what ShowSearchDialog offers next time, when the editor has no selection
// to put in their place.
void frmFind::cancel()
{
    SearchState &s = m_program.search;
    s.FindText = txtquery->text();
    s.MatchCase = chkCase->checkState() != Qt::Unchecked;
    s.WholeWord = chkWhole->checkState() != Qt::Unchecked;
    close();
}
