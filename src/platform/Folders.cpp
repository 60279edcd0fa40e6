// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <dirent.h>

QString Folders::configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tagsmith");
}

QString Folders::tempFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Tagsmith/temp");
}

QString Folders::stateFolder()
{
    // Qt 6.4 has no standard location for it: XDG_STATE_HOME, or its default.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset, empty or relative value is not absolute, so the default is used.
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Tagsmith");
}

// Expects an absolute path, since each part is put behind a slash.
bool Folders::makeOwnerOnlyPath(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    QString path;
    for (const QString &part : clean.split(QLatin1Char('/'))) {
        // "/a/b" splits into "", "a" and "b": the empty first part leaves the path empty and is
        // skipped, then "/a" and "/a/b" follow.
        path += part.isEmpty() && path.isEmpty() ? QString() : QLatin1Char('/') + part;
        if (path.isEmpty() || QDir(path).exists())
            continue;
        // One level at a time, so that the permissions below reach just the folders made here and
        // existing ones keep theirs.
        if (!QDir().mkdir(path))
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QDir(clean).exists();
}

QString Folders::homeFolder()
{
    return QDir::homePath();
}

// Splits at the same slash as fileNameOf, so the two results joined give the path back:
// "/a/b.html" is "/a/" and "b.html".
QString Folders::folderOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString Folders::fileNameOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool Folders::createTempFolder()
{
    const QString temp = tempFolder();
    if (QDir(temp).exists())
        return false;
    if (!QDir().mkpath(temp))
        return false;
    // Folders above it that mkpath had to make keep their default permissions.
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

bool Folders::removeTempFolder()
{
    return QDir().rmdir(tempFolder());
}

QStringList Folders::unusableNames(const QString &folder)
{
    QStringList names;
    // A folder that cannot be opened gives an empty list, just like one without such names.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        // Also skips the "." and ".." entries.
        if (name.startsWith('.'))
            continue;
        // A fresh decoder for each name keeps an earlier error from carrying over. Stateless makes
        // a sequence cut off at the end of the name an error instead of holding it for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding happens on the conversion to QString, so the type must be spelled out and
        // hasError asked afterwards.
        const QString shown = utf8(name);
        if (utf8.hasError())
            names.append(shown);
    }
    ::closedir(dir);
    names.sort();
    return names;
}
