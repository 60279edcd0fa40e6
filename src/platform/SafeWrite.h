// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that the old one is replaced only once every new byte is on disk, the
// new file taking the old one's owner, group, mode, access control lists and extended attributes.
// Where the new file cannot take them (another user's file, an owner that cannot be given), where
// the file has other hard links, or where its folder takes no new file, the file is written over in
// place instead: its old contents wait in the owner-only temporary folder until the new ones are on
// disk, are put back if they cannot all be written, and a record of the write (UnfinishedWrite)
// lets the next start put them back should the program die meanwhile. A symbolic link stays a link;
// the file it names gets the text.
#pragma once

#include <QByteArray>
#include <QString>

// The system's reason when the file could not be written in full; empty on success.
QString WriteWholeFile(const QString &path, const QByteArray &bytes);

// Writes the bytes over an open file from its start, then cuts the file after them; the system's
// error, or 0. What was at the start is written over, never cut away first, so a file that began
// with these same bytes still does when a write stops short. With durable, the bytes are on disk
// when it returns.
int WriteOver(int fd, const QByteArray &bytes, bool durable);
