// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PreviewDependencies.h"

#include "editor/preview/PageChannel.h"
#include "editor/preview/PageScripts.h"
#include "editor/preview/PreviewPane.h"
#include "editor/preview/PreviewServer.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineScript>
#include <QWebEngineView>

// Answers which files a preview uses from two lists: PreviewFilesUsed(), asked afresh at each
// query, and m_loaded, taken from the page's own answer after a load. Each finished load, good or
// failed, rebuilds the watcher from both lists, then asks the page through its channel and
// replaces m_loaded when the answer arrives. Disk changes emit changed() directly, typed text only
// once uses() has matched its path.
PreviewDependencies::PreviewDependencies(PreviewPane *pane, QObject *parent)
    : QObject(parent), m_pane(pane), m_watcher(new QFileSystemWatcher(this))
{
    m_watcher->setObjectName(QStringLiteral("usedFiles"));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        // A file replaced by renaming another over it is watched no more: watched again.
        if (!m_watcher->files().contains(path) && QFileInfo::exists(path))
            m_watcher->addPath(path);
        Q_EMIT changed();
    });
    connect(pane->view(), &QWebEngineView::loadFinished, this, &PreviewDependencies::takeUsedFiles);
}

bool PreviewDependencies::uses(const QString &canonicalPath) const
{
    return m_loaded.contains(canonicalPath) || PreviewFilesUsed(m_previewFile).contains(canonicalPath);
}

bool PreviewDependencies::usesAny() const
{
    return !m_loaded.isEmpty() || !PreviewFilesUsed(m_previewFile).isEmpty();
}

void PreviewDependencies::fileTyped(const QString &canonicalPath)
{
    if (uses(canonicalPath))
        Q_EMIT changed();
}

void PreviewDependencies::takeUsedFiles()
{
    const QStringList used = PreviewFilesUsed(m_previewFile) + m_loaded;
    // QFileSystemWatcher warns when it is given an empty list to remove.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    // A path that is gone or is a directory is not watched, though uses() counts it for as long as
    // either list holds it.
    for (const QString &file : used)
        if (QFileInfo(file).isFile())
            m_watcher->addPath(file);
    // What the page's elements and styles name, resolved against its address or their sheet's (the
    // engine keeps no resource timing for the preview's own scheme).
    QPointer<PreviewDependencies> self(this);
    // The answer comes later, or never if the channel drops the question; m_loaded then keeps its
    // previous list.
    m_pane->channel()->ask(PageScript("loaded-files"), QWebEngineScript::ApplicationWorld,
                           [self](const QVariant &answer) {
                               if (!self)
                                   return;
                               QStringList files;
                               for (const QVariant &address : answer.toList()) {
                                   const QString file = PreviewServedFile(QUrl(address.toString()));
                                   // An address that maps to no served file is skipped, and a file
                                   // named by two elements is listed once.
                                   if (file.isEmpty() || files.contains(file))
                                       continue;
                                   files.append(file);
                                   if (!self->m_watcher->files().contains(file))
                                       self->m_watcher->addPath(file);
                               }
                               // Replaced as a whole: a file the page no longer names leaves this
                               // list now, but its watch lasts until the next load rebuilds the
                               // watcher.
                               self->m_loaded = files;
                           });
}
