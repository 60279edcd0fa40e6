// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the windows, dialogs and commands read before their own headers, compiled once
// for all of them: the test framework, the widgets, the text box and the browser engine's views.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <Qsci/qsciscintilla.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>
