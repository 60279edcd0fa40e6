// SPDX-License-Identifier: GPL-3.0-or-later
// The files a preview's page depends on: what its processing read (its includes) and what the page
// loaded (style sheets, scripts, images, frames, fonts), watched on disk. A change to any of them,
// on disk or typed in another window, brings the preview up to date.
#pragma once

#include <QObject>
#include <QStringList>

class PreviewPane;
class QFileSystemWatcher;

class PreviewDependencies : public QObject
{
    Q_OBJECT
public:
    PreviewDependencies(PreviewPane *pane, QObject *parent);

    // Where the preview's updates write its page.
    void setPreviewFile(const QString &previewFile) { m_previewFile = previewFile; }
    // Whether the page uses this file (canonical path), as soon as its processing has read it: the
    // page may still be loading.
    bool uses(const QString &canonicalPath) const;
    // Whether it uses any file at all.
    bool usesAny() const;
    // The text of a file (canonical path) was typed in another window: changed, when the page uses it.
    void fileTyped(const QString &canonicalPath);

Q_SIGNALS:
    // A file the page uses changed: on disk, or typed in another window.
    void changed();

private:
    // After each load: the files the page loaded last time stay watched and counted until it names
    // its own, so that a file typed in or changed while the page loads is not missed.
    void takeUsedFiles();

    PreviewPane *m_pane;
    QString m_previewFile;
    QFileSystemWatcher *m_watcher;
    QStringList m_loaded; // the files the page loaded, canonical
};
