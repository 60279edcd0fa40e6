// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/BrowserEnvironment.h"

#include "core/preview/EngineDrawing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void PrepareBrowserEnvironment()
{
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // Without a graphics device the engine and its views draw in software, as Chromium does where
    // OpenGL would only be Mesa's software rasterizer; the engine turns its OpenGL off by itself
    // under Qt Quick's software backend.
    // Nothing else of the program draws through OpenGL, so on X it loads none either (unless the
    // user chose an integration): opening an OpenGL context there loaded Mesa and its compiler,
    // 36 MB of the program's memory for a context never drawn with.
    if (DrawInSoftware(HasGraphicsDevice(), qgetenv("QT_QUICK_BACKEND"), qgetenv("QSG_RHI_BACKEND"),
                       qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))) {
        ::setenv("QT_QUICK_BACKEND", "software", 1);
        ::setenv("QT_XCB_GL_INTEGRATION", "none", 0);
    }
    // No --renderer-process-limit: each preview keeps a renderer of its own, so that a page that
    // hangs or dies touches no other window. Previews nobody sees hold no page, which keeps the
    // cost of many windows down instead.
}

namespace
{
QList<QByteArray> quietBeginnings;
QtMessageHandler shownBefore = nullptr;

void ShowUnlessQuiet(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = message.toUtf8();
    for (const QByteArray &beginning : std::as_const(quietBeginnings))
        if (text.startsWith(beginning))
            return;
    if (shownBefore)
        shownBefore(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
} // namespace

QuietMessages::QuietMessages(std::initializer_list<const char *> beginnings)
{
    for (const char *beginning : beginnings)
        quietBeginnings.append(QByteArray(beginning));
    shownBefore = qInstallMessageHandler(ShowUnlessQuiet);
}

QuietMessages::~QuietMessages()
{
    qInstallMessageHandler(shownBefore);
    quietBeginnings.clear();
}
