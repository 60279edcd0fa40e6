// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text/FileDropFilter.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// Claims drags that carry URLs on every watched widget: watch() turns drops on and puts the filter
// in front of the widget, and eventFilter() accepts the drag from its entry on but emits
// filesDropped only at the drop itself, so one drag gives one signal.
void FileDropFilter::watch(QWidget *widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // DragEnter and DragMove are kinds of drop event: all three carry the data and the action.
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasUrls())
            break;
        // Both conditions count: the same drag over a widget without the property is taken here
        // like other files.
        if (drop->mimeData()->hasFormat(QLatin1String(SiteFileMime)) && watched->property("siteFileDrops").toBool())
            break;
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            Q_EMIT filesDropped(drop->mimeData()->urls());
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
