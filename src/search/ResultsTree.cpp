// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/ResultsTree.h"

#include <QKeyEvent>

// Emits itemActivated itself for Return or Enter on a current row, leaving other keys to
// QTreeWidget.
void ResultsTree::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Q_EMIT itemActivated(currentItem(), 0);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
