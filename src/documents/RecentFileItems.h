// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-file items at the end of the File menus: item 0 a separator, items 1 to 5 the
// entries, each captioned "&", its position, a blank and the path. One set of items serves the main
// window's File menu and the editor windows' one; choosing an entry opens its file. The list they
// show is RecentFileList (core/), whose truth is the settings store.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
struct Program;

class RecentFileItems : public QObject
{
    Q_OBJECT
public:
    RecentFileItems(Program &program, QObject *parent);

    // Item 0 to 5, to be placed in the File menus.
    QAction *item(int index) const { return m_items[index]; }
    // Shows the paths (at most five) as items 1 to k; the other items hide.
    void showList(const QStringList &paths);
    // The caption of item 1 to 5 ("&1 /path"), kept when the item is hidden.
    QString caption(int position) const { return m_captions[position]; }

private:
    QAction *m_items[6];
    QString m_captions[6];
};
