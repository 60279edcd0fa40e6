// SPDX-License-Identifier: GPL-3.0-or-later
// The tests of the plain rules start here: a QCoreApplication, no windows and no browser engine,
// with the settings, cache and home folders pointed into a fresh temporary folder of this process;
// started with --child, it runs that helper instead.
#include "support/ChildMode.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    UseTemporaryHome(home);
    QCoreApplication app(argc, argv);
    if (const auto child = RunChildIfAsked(argc, argv))
        return *child;
    return RUN_ALL_TESTS();
}
