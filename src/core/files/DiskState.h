// SPDX-License-Identifier: GPL-3.0-or-later
// What a document's file holds on disk, to tell a change made by another program from a file that
// was only touched: its contents are compared (by a digest); its size, inode and times (of its last
// write and of its last change of any kind, to the nanosecond) only decide whether they need reading
// again, so a rewrite that keeps the size and puts the old time back is still read.
#pragma once

#include <QByteArray>
#include <QString>

struct DiskState {
    bool present = false; // a regular file that could be read
    qint64 size = -1;
    quint64 device = 0, inode = 0;
    qint64 modifiedNs = -1, changedNs = -1; // since the epoch
    QByteArray digest;                      // of the contents

    // The state of a file whose contents are these bytes (as just written or read).
    static DiskState ofBytes(const QString &path, const QByteArray &bytes);
    // The file as it is now; contents are read again only when size or time differ from known's,
    // and when bytes is given it receives them (empty when they were not read).
    static DiskState read(const QString &path, const DiskState &known, QByteArray *bytes = nullptr);

    bool sameContents(const DiskState &other) const
    {
        return present == other.present && (!present || digest == other.digest);
    }
};
