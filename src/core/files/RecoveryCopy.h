// SPDX-License-Identifier: GPL-3.0-or-later
// A recovery copy of a document with unsaved changes, as one file: a few lines that name the
// document (its path, or none for an untitled one) and how its file holds text, then the text as the
// editor holds it. Each running instance keeps its copies in a folder named after its process id
// under the state folder, so that the next start can tell a dead instance's copies from a living
// one's. The windows' side of it is RecoveryKeeper (editor/).
#pragma once

#include "core/text/TextFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct RecoveryCopy {
    QString path; // empty for an untitled document
    TextFormat format;
    QByteArray text; // UTF-8 with CR LF line breaks, as the text box holds it
};

QByteArray EncodeRecoveryCopy(const RecoveryCopy &copy);
// Nothing for a file that is not a whole recovery copy (cut short, or something else).
std::optional<RecoveryCopy> DecodeRecoveryCopy(const QByteArray &file);

namespace Recovery
{
QString folder();                      // .../Tagsmith/recovery
QString instanceFolder(qint64 pid);    // .../Tagsmith/recovery/<pid>
QString fileFor(qint64 pid, int slot); // .../Tagsmith/recovery/<pid>/<slot>.copy
QString unreadableFolder();            // where copies that cannot be read are kept aside

struct FoundCopy {
    int slot;
    RecoveryCopy copy;
};
struct DeadCopies {
    QList<FoundCopy> copies;  // in slot order
    QStringList folders;      // the dead instances' folders, to remove once the copies are dealt with
    QStringList previewFiles; // the preview files they wrote, which they could not delete
};
// Notes a preview file this instance writes, so that the next start deletes it should this
// instance die before it does.
void NotePreviewFile(const QString &path);
QString previewListFor(qint64 pid); // .../Tagsmith/recovery/<pid>/previews
// The copies that Tagsmiths no longer running left behind. Copies that cannot be read are moved
// into the unreadable folder, out of the way of later starts.
DeadCopies DeadInstancesCopies();
} // namespace Recovery
