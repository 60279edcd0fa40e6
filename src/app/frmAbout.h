// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the product name, "Version 1.74" and the credits.
#pragma once

#include <QDialog>

class QLabel;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    static void showModal(QWidget *parent);
    QLabel *lblVersion = nullptr;
};
