// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the program's windows are opened as documents, never inserted as text: one
// filter takes them wherever they land (the main window's empty area and toolbar, an editor window,
// its text box and its status bar) and says which files came. Other drops pass through.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class QWidget;

// A file dragged from the Site panel carries its path in this format too. A widget whose
// "siteFileDrops" property is true takes such a drop itself (a text box writes the address).
inline constexpr char SiteFileMime[] = "application/x-tagsmith-site-file";

class FileDropFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes the files dropped on the widget from now on.
    void watch(QWidget *widget);

Q_SIGNALS:
    void filesDropped(const QList<QUrl> &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
