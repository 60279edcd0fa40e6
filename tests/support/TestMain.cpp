// SPDX-License-Identifier: GPL-3.0-or-later
// Every test program starts here: a QApplication on the offscreen platform, with the settings,
// cache and home folders pointed into a fresh temporary folder of this process; started with --child,
// it runs that helper instead.
#include "editor/preview/EngineSetup.h"
#include "launcher/BrowserEnvironment.h"
#include "support/ChildMode.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    UseTemporaryHome(home);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PrepareBrowserEnvironment();
    RegisterPreviewScheme();
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    if (const auto child = RunChildIfAsked(argc, argv))
        return *child;
    return RUN_ALL_TESTS();
}
