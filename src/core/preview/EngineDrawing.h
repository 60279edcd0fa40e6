// SPDX-License-Identifier: GPL-3.0-or-later
// How the browser engine draws its pages: through OpenGL where the machine has a graphics device,
// else in software. Without one, OpenGL is Mesa's software rasterizer, which Chromium itself refuses
// for drawing (it falls back to its own software paths there), and which here costs tens of
// megabytes of its compiler in the program and a core busy redrawing the whole window for a blinking
// caret. The launcher applies the choice to the environment before the engine starts.
#pragma once

#include <QByteArray>
#include <QString>

// Whether this machine has a device a hardware OpenGL driver draws with (a DRM node under
// devRoot/dri, or NVIDIA's own device).
bool HasGraphicsDevice(const QString &devRoot = QStringLiteral("/dev"));

// Whether the engine and its views are to draw in software: no graphics device, and the user has
// chosen no Qt Quick backend (QT_QUICK_BACKEND, QSG_RHI_BACKEND) and no OpenGL or GPU flag of the
// engine's (QTWEBENGINE_CHROMIUM_FLAGS) of their own.
bool DrawInSoftware(bool graphicsDevice, const QByteArray &quickBackend, const QByteArray &rhiBackend,
                    const QByteArray &chromiumFlags);
