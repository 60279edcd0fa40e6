// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/preview/EngineDrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

// Looks for device nodes by name, without opening them, and weighs such a finding against the
// user's environment settings to decide on software drawing.
bool HasGraphicsDevice(const QString &devRoot)
{
    // Device nodes are neither regular files nor folders, so QDir lists them only with the System
    // filter.
    const QDir dri(devRoot + QStringLiteral("/dri"));
    if (!dri.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System | QDir::Files).isEmpty())
        return true;
    return QFileInfo::exists(devRoot + QStringLiteral("/nvidiactl")) ||
           QFileInfo::exists(devRoot + QStringLiteral("/nvidia0"));
}

bool DrawInSoftware(bool graphicsDevice, const QByteArray &quickBackend, const QByteArray &rhiBackend,
                    const QByteArray &chromiumFlags)
{
    if (graphicsDevice || !quickBackend.isEmpty() || !rhiBackend.isEmpty())
        return false;
    static const QList<QByteArray> chosen = {"--use-gl",
                                             "--use-angle",
                                             "--disable-gpu",
                                             "--enable-gpu",
                                             "--ignore-gpu-blocklist",
                                             "--enable-unsafe-swiftshader"};
    // Whole names count, alone or before "=": "--use-gl=egl" matches "--use-gl", "--use-glx" does
    // not. Empty flags split into one empty piece, which matches nothing.
    for (const QByteArray &flag : chromiumFlags.simplified().split(' '))
        for (const QByteArray &choice : chosen)
            if (flag == choice || flag.startsWith(choice + '='))
                return false;
    return true;
}
