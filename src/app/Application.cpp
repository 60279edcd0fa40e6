// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "app/EndSignals.h"
#include "app/frmMDI.h"
#include "core/state/SettingsStore.h"
#include "desktop/QtPrompter.h"
#include "documents/DocumentCommands.h"
#include "editor/Program.h"
#include "editor/preview/EngineSetup.h"
#include "options/frmOptions.h"

#include <QApplication>
#include <QTimer>

// Builds the objects that live as long as the program, then leaves the visible start-up to two
// timers that run inside the event loop. The first installs the preview handlers at once; the
// second fires after splashMs, swaps the splash for the main window, offers recovery, opens the
// command line's file and asks the first-run question last.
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

int RunProgram(QWidget *splash, const QString &commandLine, int splashMs)
{
    ShareEngineContexts();
    RegisterPreviewScheme();
    Q_INIT_RESOURCE(resources);
    // Locals are destroyed in reverse order, so the window goes before the program it was given,
    // and the program before its store and prompts.
    QtPrompter prompts;
    SettingsStore store;
    Program program(store, prompts);
    program.checkerProgram = QCoreApplication::applicationFilePath();
    frmMDI mdi(program);
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::received, &mdi, &frmMDI::endWithoutAsking);
    // The session manager waits only while the signal is being delivered, so the handler has to
    // run directly.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &mdi, &frmMDI::commitData, Qt::DirectConnection);

    // The engine starts while the splash shows, so that the first document's text does not wait
    // for it.
    QTimer::singleShot(0, &mdi, &InstallPreviewHandlers);
    QTimer::singleShot(splashMs, &mdi, [&] {
        splash->close();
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
    return QApplication::exec();
}
