// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end tests run the built program on a desktop of their own, started once for the run.
#include "e2e/Desktop.h"
#include "e2e/Session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    Desktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "No desktop for the end-to-end tests:\n%s\n", qPrintable(desktop.takeLog()));
        return 1;
    }
    Session::desktop = &desktop;
    return RUN_ALL_TESTS();
}
