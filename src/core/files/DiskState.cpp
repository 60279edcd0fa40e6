// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/DiskState.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace
{
QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
} // namespace

DiskState DiskState::ofBytes(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    DiskState state;
    state.present = info.isFile();
    state.size = info.size();
    state.modified = info.lastModified();
    state.digest = digestOf(bytes);
    return state;
}

DiskState DiskState::read(const QString &path, const DiskState &known, QByteArray *bytes)
{
    if (bytes)
        bytes->clear();
    const QFileInfo info(path);
    DiskState state;
    // A folder, a pipe or a device in the file's place holds no page.
    if (!info.isFile())
        return state;
    state.size = info.size();
    state.modified = info.lastModified();
    if (known.present && state.size == known.size && state.modified == known.modified && !bytes) {
        state.present = true;
        state.digest = known.digest;
        return state;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return state;
    state.present = true;
    state.size = contents.size();
    state.digest = digestOf(contents);
    if (bytes)
        *bytes = contents;
    return state;
}
