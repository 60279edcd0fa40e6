// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "app/EndSignals.h"
#include "app/frmMDI.h"
#include "app/frmSplash.h"
#include "core/SettingsStore.h"
#include "core/SingleInstance.h"
#include "core/Version.h"
#include "documents/DocumentCommands.h"
#include "editor/PreviewPage.h"
#include "editor/Program.h"
#include "options/frmOptions.h"
#include "platform/BrowserEnvironment.h"
#include "platform/Prompter.h"
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace
{
const char *Usage = "Usage: tagsmith [FILE]\n"
                    "A desktop editor for hand-written web pages, with a live preview.\n"
                    "FILE is opened at start; if Tagsmith is already running, it opens there.\n"
                    "To open a file whose name begins with '-', name it as ./-name.\n"
                    "\n"
                    "  --help     show this text and exit\n"
                    "  --version  show the version and exit\n";
} // namespace

void AskFirstRunQuestion(Program &program)
{
    if (!program.settings.firstRun())
        return;
    program.settings.StoreSetting(Key::Settings, Key::FirstRun, BoolText(false));
    const Answer answer = program.prompter.message(
        QStringLiteral("Welcome to Tagsmith!\r\nSince this is the first time you have run this program, would you like "
                       "to configure your options now?"),
        Buttons::YesNo, Icon::None);
    if (answer == Answer::Yes && program.host)
        frmOptions::showModal(program, program.host->dialogParent());
}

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

    // A relative path means the folder the program was started from, before anything moves it.
    const QString commandLine = CommandLineText(arguments, QDir::currentPath());

    SettingsStore store;
    switch (ClaimInstance(store, commandLine)) {
    case StartRole::First:
        break;
    case StartRole::HandedOver:
        return 0;
    case StartRole::NotHandedOver:
        std::fprintf(stderr, "Tagsmith is running but did not take %s in time; please open it there.\n",
                     qPrintable(commandLine));
        return 1;
    }

    PrepareBrowserEnvironment();
    RegisterPreviewScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagsmith"));
    QApplication::setOrganizationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationVersion(VersionText());
    QApplication::setDesktopFileName(QStringLiteral("tagsmith"));

    Q_INIT_RESOURCE(resources);
    QtPrompter prompts;
    Program program(store, prompts);
    frmMDI mdi(program);
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::received, &mdi, &frmMDI::endWithoutAsking);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mdi, &frmMDI::commitData, Qt::DirectConnection);

    frmSplash splash;
    splash.show();
    QTimer::singleShot(1500, &splash, [&] {
        splash.close();
        if (mdi.windowState() & Qt::WindowMaximized)
            mdi.showMaximized();
        else
            mdi.show();
        mdi.raise();
        mdi.activateWindow();
        OfferRecovery(program);
        if (!commandLine.isEmpty())
            OpenDocument(program, commandLine);
        AskFirstRunQuestion(program);
    });
    return app.exec();
}
