// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files on this system: settings, the temporary preview folder, and
// the user's home folder that stands in for the default folder.
#pragma once

#include <QString>
#include <QStringList>

namespace Folders
{
QString configFolder(); // $XDG_CONFIG_HOME/Tagsmith
QString tempFolder();   // $XDG_CACHE_HOME/Tagsmith/temp
QString stateFolder();  // $XDG_STATE_HOME/Tagsmith (~/.local/state/Tagsmith)
QString homeFolder();
// The folder part of a path up to and including its last "/" (empty when it has none).
QString folderOf(const QString &path);
// The part of a path after its last "/" (the whole path when it has none).
QString fileNameOf(const QString &path);
// Creates the temporary folder, owner-only. False when it could not be created or already existed.
bool createTempFolder();
// Removes the temporary folder when it is empty.
bool removeTempFolder();
// Makes the folder and the ones above it that are missing, each new one owner-only; false when it
// cannot be made.
bool makeOwnerOnlyPath(const QString &folder);
// The names in the folder that are not valid UTF-8 (from an old archive, say), with U+FFFD for
// the bytes that cannot be read; hidden ones left out. Qt's own listings leave such names out
// altogether, so this reads the folder itself.
QStringList unusableNames(const QString &folder);
} // namespace Folders
