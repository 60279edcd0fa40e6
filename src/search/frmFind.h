// SPDX-License-Identifier: GPL-3.0-or-later
// The Find dialog: Find Next, Cancel, and a change-over to the Replace dialog.
#pragma once

#include "search/SearchDialog.h"

class frmFind : public SearchDialog
{
    Q_OBJECT
public:
    frmFind(Program &program, QWidget *parent);
    SearchDialogKind kind() const override { return SearchDialogKind::Find; }

    QPushButton *cmdReplace = nullptr; // "Replace...": over to the Replace dialog

protected:
    void cancel() override;
};
