// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/frmReplace.h"

#include "desktop/FixedDialog.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "search/SearchCommands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

frmReplace::frmReplace(Program &program, QWidget *parent)
    : SearchDialog(program, parent, QStringLiteral("Replace"), QStringLiteral("&Find What:"))
{
    setObjectName(QStringLiteral("frmReplace"));
    txtReplace = addField(Label2, "Label2", QStringLiteral("Replace &With:"), "txtReplace");
    cmdFind = addButton("cmdFind", QStringLiteral("Find &Next"));
    cmdReplace = addButton("cmdReplace", QStringLiteral("&Replace"));
    cmdCancel = addButton("cmdCancel", QStringLiteral("Cancel"));
    cmdF = addButton("cmdF", QStringLiteral("F&ind..."));
    cmdFind->setDefault(true);
    needsQuery(cmdFind);
    needsQuery(cmdReplace);
    // The replacement box stands under the query box, above the check boxes made before it.
    SetFocusOrder({txtquery, txtReplace, chkCase, chkWhole, cmdFind, cmdReplace, cmdCancel, cmdF});

    connect(cmdFind, &QPushButton::clicked, this, &frmReplace::findNext);
    connect(cmdReplace, &QPushButton::clicked, this, &frmReplace::replace);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReplace::cancel);
    connect(cmdF, &QPushButton::clicked, this, [this] { changeOver(SearchDialogKind::Find); });
}

// Before an occurrence has been found in this cycle, Replace only finds one; afterwards it puts
// the replacement over whatever is selected now and goes on from behind it.
void frmReplace::replace()
{
    if (m_program.search.Phase == 0) {
        findNext();
        return;
    }
    frmNotePad *window = m_program.activeEditor();
    if (window)
        window->Text1->replaceSelection(txtReplace->text());
    FindNext(m_program);
}

void frmReplace::cancel()
{
    m_program.search.FindText = txtquery->text();
    m_program.search.MatchCase = chkCase->checkState() != Qt::Unchecked;
    close();
}
