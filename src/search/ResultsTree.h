// SPDX-License-Identifier: GPL-3.0-or-later
// The tree of a results panel at the bottom of the main window (Find in Site, Check Site): Enter on
// a row opens it, as a double-click does, whatever the style says about single clicks.
#pragma once

#include <QTreeWidget>

class ResultsTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
