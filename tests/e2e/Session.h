// SPDX-License-Identifier: GPL-3.0-or-later
// One test's user: a fresh home with its own settings and cache folders and a folder of pages,
// the built program started in it as from a terminal, and what a user can look at afterwards:
// files, the settings file and window titles. On failure the test prints what it did, what the
// program wrote to its terminal, and leaves a screenshot of the screen in the build folder.
#pragma once

#include "e2e/Desktop.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class Session : public ::testing::Test
{
public:
    static Desktop *desktop; // set once by main for the whole run

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program in the pages folder with these arguments.
    QProcess *start(const QStringList &arguments);
    // Starts the program and waits for its main window; the window's id, or empty on time-out.
    QString startAndWait(const QStringList &arguments, QProcess **process = nullptr);

    // The visible window of the process (of any process for 0) whose title is exactly this, waited for.
    std::optional<Window> waitForWindow(qint64 pid, const QString &title, int timeoutMs = 30000);
    bool waitForNoWindow(qint64 pid, const QString &title, int timeoutMs = 10000);
    // The main window's id: the visible window of the process whose title starts with "Tagsmith".
    QString mainWindow(qint64 pid) const;
    bool waitForExit(QProcess *process, int timeoutMs = 20000);

    QString setting(const QString &section, const QString &key) const;
    bool hasSetting(const QString &section, const QString &key) const;
    void storeSetting(const QString &section, const QString &key, const QString &value);

    QString page(const QString &name) const;
    void writeFile(const QString &path, const QByteArray &bytes) const;
    std::optional<QByteArray> readFile(const QString &path) const;
    QString tempFolder() const;

    void log(const QString &line) const { desktop->log(line); }

    QTemporaryDir m_root;
    QString m_home, m_pages, m_ini;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<QString> m_outputs; // each start's terminal output file
};

// The text for a failure message: bytes with CR and LF made visible.
QString Visible(const QByteArray &bytes);

// Texts in gtest's failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
