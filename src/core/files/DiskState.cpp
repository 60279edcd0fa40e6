// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/DiskState.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace
{
// A digest is compared only with another taken in the same run, never kept: Qt's own hashing of
// the bytes under two seeds, with their length, tells contents apart at gigabytes a second, where
// SHA-256 held the window 50 ms on each open and save of a 10 MB page.
QByteArray digestOf(const QByteArray &bytes)
{
    const size_t parts[] = {qHashBits(bytes.constData(), size_t(bytes.size()), size_t(0x9e3779b97f4a7c15ULL)),
                            qHashBits(bytes.constData(), size_t(bytes.size()), size_t(0xc2b2ae3d27d4eb4fULL)),
                            size_t(bytes.size())};
    return QByteArray(reinterpret_cast<const char *>(parts), sizeof parts);
}

// The file's identity and times; false when it cannot be looked at.
bool Look(const QString &path, DiskState &state)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    state.device = quint64(st.st_dev);
    state.inode = quint64(st.st_ino);
    state.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

bool SameLook(const DiskState &a, const DiskState &b)
{
    return a.size == b.size && a.device == b.device && a.inode == b.inode && a.modifiedNs == b.modifiedNs &&
           a.changedNs == b.changedNs;
}
} // namespace

DiskState DiskState::ofBytes(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    DiskState state;
    state.present = info.isFile();
    state.size = info.size();
    state.digest = digestOf(bytes);
    // Looked at after the bytes were written: a file of another size is not theirs (another program
    // wrote it meanwhile), and its next reading must read it.
    if (!Look(path, state) || state.size != bytes.size())
        state.inode = 0;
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
    const bool looked = Look(path, state);
    if (known.present && looked && known.inode != 0 && SameLook(state, known) && !bytes) {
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
