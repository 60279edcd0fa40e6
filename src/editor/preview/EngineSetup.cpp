// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/EngineSetup.h"

#include "editor/preview/PreviewServer.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

void RegisterPreviewScheme()
{
    QWebEngineUrlScheme scheme(PreviewServer::Scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Not a local scheme: such a page loads web resources as any page does without being given
    // access to every origin, and each of its addresses is an origin of its own, so a local file in a
    // frame shows but cannot be read by the page's scripts.
    scheme.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool EngineDrawsWithOpenGL()
{
    return qEnvironmentVariable("QT_QUICK_BACKEND") != QLatin1String("software");
}

// Qt's own, for a context every other one shares; what the engine calls as it is loaded with the
// application, were it loaded then.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

void ShareEngineContexts()
{
    // Drawing in software too: the engine, loaded after the application, reads the shared context's
    // format as it starts, and fails without one.
    if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) || QOpenGLContext::globalShareContext())
        return;
    auto *shared = new QOpenGLContext(QCoreApplication::instance());
    // Without OpenGL on X the context cannot be made, and trying only says so; its format is
    // what the engine reads.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") != QLatin1String("none"))
        shared->create();
    qt_gl_set_global_share_context(shared);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void InstallPreviewHandlers()
{
    PreviewServer::of(QWebEngineProfile::defaultProfile());
}
