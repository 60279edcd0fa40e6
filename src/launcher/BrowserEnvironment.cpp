// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/BrowserEnvironment.h"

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
    // Ten previews in ten renderer processes cost nearly twice the memory of one; sharing one
    // costs little more than one. The engine takes this only from its environment, not from
    // arguments; flags the user set there are kept.
    const char *const shared = "--renderer-process-limit=1";
    QString flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (!flags.contains(QLatin1String("--renderer-process-limit"))) {
        flags = flags.isEmpty() ? QLatin1String(shared) : flags + QLatin1Char(' ') + QLatin1String(shared);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toLocal8Bit());
    }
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
