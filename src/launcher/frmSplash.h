// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window shown for 1.5 seconds while the program starts.
#pragma once

#include <QWidget>

class QLabel;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    QLabel *lblVersion = nullptr;
};
