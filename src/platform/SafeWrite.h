// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that the old one is replaced only once every new byte is on disk. Where
// the file's folder takes no new file, the file is written over in place instead, with its old
// contents kept aside until the new ones are on disk and put back if they cannot all be written.
#pragma once

#include <QByteArray>
#include <QString>

// The system's reason when the file could not be written in full; empty on success.
QString WriteWholeFile(const QString &path, const QByteArray &bytes);
