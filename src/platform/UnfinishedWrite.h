// SPDX-License-Identifier: GPL-3.0-or-later
// The record of a file being written over in place: which file, and where its old contents wait. It
// is written before the file is touched and removed once the write is over, so a record found at the
// next start names a write that a Tagsmith which died left half done. SafeWrite keeps the records;
// the start (documents/) offers to put the old contents back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct UnfinishedWrite {
    QString page;        // the file that was being written over
    QString oldContents; // the copy of its contents from before the write
    qint64 pid = 0;      // the Tagsmith that was writing
    QString record;      // the record's own file (not part of what it holds)
};

namespace UnfinishedWrites
{
// $XDG_STATE_HOME/Tagsmith/in-place, owner-only, beside the recovery copies.
QString folder();
// Records, durably, a write over page about to start; the record's file, or the empty text when it
// could not be kept.
QString begin(const QString &page, const QString &oldContents);
// The write is over, whatever its outcome: its record goes.
void end(const QString &record);
// The records that Tagsmiths no longer running left behind; a record that cannot be read, or whose
// old contents are gone, is removed.
QList<UnfinishedWrite> left();

QByteArray encode(const UnfinishedWrite &write);
// Nothing for a file that is not a whole record.
std::optional<UnfinishedWrite> decode(const QByteArray &file);
} // namespace UnfinishedWrites
