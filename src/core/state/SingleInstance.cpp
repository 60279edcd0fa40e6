// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/SingleInstance.h"

#include "core/state/SettingsStore.h"
#include "platform/ProcessProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QThread>

StartRole ClaimInstance(SettingsStore &store, const QString &commandLine, HandOffTimeouts timeouts)
{
    const QString lockPath = QFileInfo(store.path()).absolutePath() + QStringLiteral("/Tagsmith.instance.lock");
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    QLockFile lock(lockPath);
    // A start holds the lock for at most one file slot wait; only a lock older than that is stale.
    lock.setStaleLockTime(3 * timeouts.fileSlot);
    // Without a lock file at all (a folder we cannot write) the start goes on unguarded rather than
    // not at all. But a lock that other starts still hold is never passed by: two unguarded starts
    // would both find the file slot empty and one file would be lost while both said it was taken.
    if (!lock.tryLock(timeouts.lock) && lock.error() == QLockFile::LockFailedError)
        return StartRole::NotHandedOver;

    const qint64 handle = store.loadInt32(Key::AppInstance, Key::LastHandle, 0);
    if (!ProcessProbe::isRunningInstance(handle)) {
        store.StoreSetting(Key::AppInstance, Key::LastHandle, QString::number(ProcessProbe::currentPid()));
        return StartRole::First;
    }

    if (commandLine.isEmpty()) {
        store.StoreSetting(Key::AppInstance, Key::FlashWindow, BoolText(true));
        return StartRole::HandedOver;
    }

    // One file at a time travels through FileToOpen: wait until the running instance took the last.
    QElapsedTimer waited;
    waited.start();
    while (!store.LoadSetting(Key::AppInstance, Key::FileToOpen).isEmpty()) {
        if (waited.elapsed() >= timeouts.fileSlot.count() || !ProcessProbe::isRunningInstance(handle))
            return StartRole::NotHandedOver;
        QThread::msleep(50);
    }
    store.StoreSetting(Key::AppInstance, Key::FileToOpen, commandLine);
    return StartRole::HandedOver;
}

QString CommandLineText(const QStringList &arguments, const QString &startFolder)
{
    const QString text = arguments.join(QLatin1Char(' '));
    if (text.isEmpty())
        return text;
    const QString whole = QDir::isAbsolutePath(text) ? text : startFolder + QLatin1Char('/') + text;
    // Only what names the same file whatever the folders are goes: "." and doubled slashes. A ".."
    // stays, since after a symbolic link it leads elsewhere than the folder the text shows.
    const QStringList names = whole.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString &name : names)
        if (name != QLatin1String("."))
            kept.append(name);
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}
