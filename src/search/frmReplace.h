// SPDX-License-Identifier: GPL-3.0-or-later
// The Replace dialog: Find Next, Replace (the selection, then on to the next occurrence), Cancel,
// and a change-over to the Find dialog. There is no Replace All.
#pragma once

#include "search/SearchDialog.h"

class frmReplace : public SearchDialog
{
    Q_OBJECT
public:
    frmReplace(Program &program, QWidget *parent);
    SearchDialogKind kind() const override { return SearchDialogKind::Replace; }

    QLabel *Label2 = nullptr;
    QLineEdit *txtReplace = nullptr; // the replacement text
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdF = nullptr; // "Find...": over to the Find dialog

protected:
    void cancel() override;

private:
    void replace();
};
