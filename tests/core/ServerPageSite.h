// SPDX-License-Identifier: GPL-3.0-or-later
// A home folder with a web site in it (its index page marking its root), for the server page tests:
// files written by path, and a page processed as the preview would process it.
#pragma once

#include "core/server/ServerPage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct ServerPageSite {
    QTemporaryDir dir;
    QString home = dir.path() + QStringLiteral("/home");
    QString root = home + QStringLiteral("/site");

    // The site's index page marks its root.
    ServerPageSite() { write(QStringLiteral("site/index.html"), "index"); }

    // Writes bytes to path (relative to the home folder), making its folders.
    QString write(const QString &path, const QByteArray &bytes) const
    {
        const QString full = home + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << qPrintable(full);
        return full;
    }

    ServerPageInput input(const QString &path, const QByteArray &text) const
    {
        ServerPageInput in;
        in.text = text;
        in.documentPath = home + QLatin1Char('/') + path;
        in.documentFolder = QFileInfo(in.documentPath).path();
        in.boundaries = {home};
        in.lastModified = QDateTime::currentDateTime();
        in.kind = ServerPageKindOf(path, true, false);
        return in;
    }

    // The page at path (relative to the home folder) with the given text, processed.
    ServerPageOutput run(const QString &path, const QByteArray &text) const
    {
        return ProcessServerPage(input(path, text));
    }
};

inline QByteArray Marker(const QByteArray &escapedExpression)
{
    return ServerPageMarkerStart + escapedExpression + ServerPageMarkerEnd;
}
