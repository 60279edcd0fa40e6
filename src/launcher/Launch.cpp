// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/Launch.h"

#include "core/check/PageBatch.h"
#include "core/check/PageCheck.h"
#include "core/state/SettingsStore.h"
#include "core/state/SingleInstance.h"
#include "core/state/Version.h"
#include "launcher/BrowserEnvironment.h"
#include "launcher/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace
{
const char *Usage = "Usage: tagsmith [FILE]\n"
                    "A desktop editor for hand-written web pages, with a live preview.\n"
                    "FILE is opened at start; if Tagsmith is already running, it opens there.\n"
                    "To open a file whose name begins with '-', name it as ./-name.\n"
                    "\n"
                    "  --help     show this text and exit\n"
                    "  --version  show the version and exit\n";

// Beside the executable in the build folder; in the library folder once installed.
QString ProgramLibrary()
{
    const QString here = QCoreApplication::applicationDirPath();
    const QString built = here + QStringLiteral("/tagsmith-program.so");
    if (QFileInfo::exists(built))
        return built;
    return QDir::cleanPath(here + QStringLiteral("/" TAGSMITH_PROGRAM_DIR "/tagsmith-program.so"));
}

// A screen somebody looks at: a box on the offscreen or minimal platform would wait for ever.
bool DisplayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The whole standard input, or none when it cannot be read.
std::optional<QByteArray> ReadStandardInput()
{
    QByteArray input;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(STDIN_FILENO, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        input.append(buffer, n);
    }
    return input;
}

// Reads the page from the standard input and writes its problems to the standard output.
int CheckPageMode(const QStringList &arguments)
{
    const std::optional<QByteArray> page = ReadStandardInput();
    if (!page)
        return 1;
    const QByteArray problems = RunPageCheck(*page, arguments);
    return std::fwrite(problems.constData(), 1, size_t(problems.size()), stdout) == size_t(problems.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}

// Reads the pages' paths from the standard input and writes each page's block as it is checked.
int CheckPagesMode(const QStringList &arguments)
{
    const std::optional<QByteArray> input = ReadStandardInput();
    bool written = true;
    const bool read = input && RunPageBatch(*input, arguments, [&written](const QByteArray &block) {
                          written =
                              written &&
                              std::fwrite(block.constData(), 1, size_t(block.size()), stdout) == size_t(block.size()) &&
                              std::fflush(stdout) == 0;
                      });
    return read && written ? 0 : 1;
}
} // namespace

int RunTagsmith(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.size() == 1 && (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"))) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == QLatin1String("--version")) {
        std::printf("Tagsmith %s\n", qPrintable(VersionText()));
        return 0;
    }

    // The editor's helper for checking a page: no window, no settings, no hand-off.
    if (!arguments.isEmpty() && arguments[0] == QLatin1String(PageCheckOption))
        return CheckPageMode(arguments.mid(1));
    if (!arguments.isEmpty() && arguments[0] == QLatin1String(PageBatchOption))
        return CheckPagesMode(arguments.mid(1));

    // A relative path means the folder the program was started from, before anything moves it.
    const QString commandLine = CommandLineText(arguments, QDir::currentPath());
    {
        SettingsStore store;
        switch (ClaimInstance(store, commandLine)) {
        case StartRole::First:
            break;
        case StartRole::HandedOver:
            return 0;
        case StartRole::NotHandedOver: {
            const QString reason = QStringLiteral("Tagsmith is running but did not take ") + commandLine +
                                   QStringLiteral(" in time; please open it there.");
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            // Started from the desktop (no terminal to read it on): the user is told in a box.
            if (!::isatty(STDERR_FILENO) && DisplayAvailable()) {
                QApplication app(argc, argv);
                QMessageBox box(QMessageBox::Warning, QStringLiteral("Tagsmith"), reason);
                box.setTextFormat(Qt::PlainText);
                box.exec();
            }
            return 1;
        }
        }
    }

    PrepareBrowserEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagsmith"));
    QApplication::setOrganizationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationVersion(VersionText());
    QApplication::setDesktopFileName(QStringLiteral("tagsmith"));
    Q_INIT_RESOURCE(splash);

    QElapsedTimer shown;
    frmSplash splash;
    splash.show();
    shown.start();
    // The splash is painted before the engine's libraries are loaded, which takes a while.
    QCoreApplication::processEvents();

    // The engine says it expected to be loaded with the application, and that the OpenGL contexts
    // should have been shared before; the program shares them itself before the engine starts.
    const QuietMessages meant({"Qt WebEngine seems to be initialized from a plugin",
                               "Attribute Qt::AA_ShareOpenGLContexts must be set before"});
    QLibrary library(ProgramLibrary());
    library.load();
    const auto entry = reinterpret_cast<ProgramEntry>(library.resolve(ProgramEntryName));
    if (!entry) {
        splash.close();
        std::fprintf(stderr, "Tagsmith cannot start: %s\n", qPrintable(library.errorString()));
        SettingsStore().StoreSetting(Key::AppInstance, Key::LastHandle, QStringLiteral("0"));
        // The reason names a file, shown as it is, not read as markup.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Tagsmith"),
                        QStringLiteral("Tagsmith cannot start: ") + library.errorString());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    return entry(&splash, commandLine, int(qMax<qint64>(0, 1500 - shown.elapsed())));
}
