// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/RecentFileItems.h"

#include "documents/DocumentCommands.h"
#include "editor/Program.h"

#include <QAction>

RecentFileItems::RecentFileItems(Program &program, QObject *parent) : QObject(parent)
{
    for (int i = 0; i <= 5; ++i) {
        QAction *a = new QAction(i == 0 ? QString() : QStringLiteral("RecentFile%1").arg(i), this);
        a->setSeparator(i == 0);
        a->setObjectName(QStringLiteral("mnuRecentFile%1").arg(i));
        a->setVisible(false);
        m_items[i] = a;
        // The path is taken from the caption when the item is chosen, so it follows later showList
        // calls. mid(3) drops "&", the digit and the blank: "&2 /a/b" gives "/a/b". The program is
        // captured by reference and must outlive these items.
        if (i > 0)
            connect(a, &QAction::triggered, this, [this, &program, i] { OpenDocument(program, caption(i).mid(3)); });
    }
}

void RecentFileItems::showList(const QStringList &paths)
{
    // Hiding everything first removes entries beyond the end of a shorter list; an empty list
    // hides the separator too.
    for (QAction *a : m_items)
        a->setVisible(false);
    for (int k = 1; k <= paths.size() && k <= 5; ++k) {
        m_captions[k] = QStringLiteral("&%1 ").arg(k) + paths[k - 1];
        // The menu shows "&" in a path as itself; the caption keeps the path as it is.
        m_items[k]->setText(QStringLiteral("&%1 ").arg(k) +
                            QString(paths[k - 1]).replace(QLatin1Char('&'), QLatin1String("&&")));
        m_items[0]->setVisible(true);
        m_items[k]->setVisible(true);
    }
}
