// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>

// Each test gets its own temporary home, and every path used here is derived from it in SetUp, so
// a derived fixture calls that before it stores settings or starts the program. start keeps each
// process and its output file in two lists that grow together; TearDown stops the processes and,
// after a failure, prints the files. The waiting methods poll the desktop's windows or the process
// state through Within and log what they saw. The desktop itself is shared between tests and must
// be set before the first one runs.
Desktop *Session::desktop = nullptr;

// Latin-1 turns each byte into one character, so a UTF-8 "é" shows as two. A line feed is marked
// and also kept as a real break: "a\r\nb" reads as a\r\n on one line and b on the next.
QString Visible(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n\n"));
    return text;
}

void Session::SetUp()
{
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(m_root.isValid());
    m_home = m_root.path();
    // A blank in the folder's name, as users' folders have.
    m_pages = m_home + QStringLiteral("/my site");
    // Has to match the XDG_CONFIG_HOME that start hands to the program, or the tests and the
    // program would use different settings files.
    m_ini = m_home + QStringLiteral("/config/Tagsmith/Tagsmith.ini");
    QDir().mkpath(m_pages);
    storeSetting(QStringLiteral("Settings"), QStringLiteral("FirstRun"), QStringLiteral("False"));
    storeSetting(QStringLiteral("Settings"), QStringLiteral("Default Directory"), m_pages);
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    log(QStringLiteral("== %1.%2 in %3")
            .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()), m_home));
}

void Session::TearDown()
{
    // The screen, the window list and the settings file are captured before the processes are
    // stopped, because stopping them takes their windows away.
    const bool failed = HasFailure();
    if (failed) {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Under the build folder, wherever the test program was started from.
        QDir().mkpath(QStringLiteral(TAGSMITH_ARTEFACTS));
        const QString shot = QStringLiteral(TAGSMITH_ARTEFACTS "/e2e-failure-%1-%2.png")
                                 .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
        if (desktop->screenshot(shot))
            log(QStringLiteral("screenshot of the screen: ") + shot);
        log(QStringLiteral("windows then:"));
        for (const Window &w : desktop->windows())
            log(QStringLiteral("  %1 \"%2\"").arg(w.id, w.name));
        if (auto ini = readFile(m_ini))
            log(QStringLiteral("settings file then:\n") + QString::fromUtf8(*ini));
    }
    for (auto &p : m_processes)
        stop(*p);
    // Read only after the processes have been stopped, so that what they wrote while ending is
    // included.
    if (failed) {
        for (size_t i = 0; i < m_outputs.size(); ++i) {
            const QByteArray out = readFile(m_outputs[i]).value_or(QByteArray());
            log(QStringLiteral("terminal output of start %1 (last 3000 bytes):\n%2")
                    .arg(i + 1)
                    .arg(QString::fromLocal8Bit(out.right(3000))));
        }
    }
    // Taken last, so that the lines logged above are part of the printed text.
    const QString text = desktop->takeLog();
    if (failed)
        std::fprintf(stderr, "What the test did:\n%s\n", qPrintable(text));
}

QProcess *Session::start(const QStringList &arguments)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop->display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_home + QStringLiteral("/state"));
    const QString runtime = m_home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG runtime folder must be accessible to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("XAUTHORITY"));
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(m_pages);
    // Numbered from 1 like the starts in TearDown's report: the first start writes terminal-1.txt.
    const QString output = m_home + QStringLiteral("/terminal-%1.txt").arg(m_outputs.size() + 1);
    m_outputs.push_back(output);
    p->setStandardOutputFile(output);
    p->setStandardErrorFile(output, QIODevice::Append);
    p->start(QStringLiteral(TAGSMITH_BINARY), arguments);
    EXPECT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
    log(QStringLiteral("start tagsmith %1 -> pid %2").arg(arguments.join(QLatin1Char(' '))).arg(p->processId()));
    // The fixture owns the process. The returned pointer stays valid when later starts make the
    // list grow, since only the unique_ptr moves.
    m_processes.push_back(std::move(p));
    return m_processes.back().get();
}

QString Session::startAndWait(const QStringList &arguments, QProcess **process)
{
    QProcess *p = start(arguments);
    // Handed over before the wait, so the caller has the process even when no main window appears.
    if (process)
        *process = p;
    QString id;
    Within(60000, [&] {
        id = mainWindow(p->processId());
        // A program that has already ended stops the wait early instead of using up the whole
        // minute.
        return !id.isEmpty() || p->state() == QProcess::NotRunning;
    });
    log(QStringLiteral("main window: ") + (id.isEmpty() ? QStringLiteral("none") : id));
    return id;
}

std::optional<Window> Session::waitForWindow(qint64 pid, const QString &title, int timeoutMs)
{
    // The program may make a window's native window anew (when the first browser pane arrives),
    // so a window counts as there once two looks half a second apart find the same one.
    auto look = [&]() -> std::optional<Window> {
        for (const Window &w : desktop->windows(pid))
            if (w.name == title)
                return w;
        return std::nullopt;
    };
    std::optional<Window> found;
    Within(timeoutMs, [&] {
        const auto first = look();
        if (!first)
            return false;
        QThread::msleep(500);
        const auto second = look();
        // If the native window was replaced between the looks, the ids differ and the next round
        // starts over.
        if (second && second->id == first->id)
            found = second;
        return found.has_value();
    });
    log(QStringLiteral("window \"%1\": %2").arg(title, found ? found->id : QStringLiteral("not seen")));
    return found;
}

// Succeeds at the first look without such a window, so it also returns true for one that never
// opened. Wait for the window to appear first if its closing is what matters.
bool Session::waitForNoWindow(qint64 pid, const QString &title, int timeoutMs)
{
    const bool gone = Within(timeoutMs, [&] {
        for (const Window &w : desktop->windows(pid))
            if (w.name == title)
                return false;
        return true;
    });
    log(QStringLiteral("window \"%1\" %2").arg(title, gone ? QStringLiteral("gone") : QStringLiteral("still there")));
    return gone;
}

// Takes a single look without waiting. The bare name is the title without an open document, the
// bracketed form the one with it; the result is empty if neither is found.
QString Session::mainWindow(qint64 pid) const
{
    // The splash screen and message boxes carry the program's name too, but are not normal windows.
    for (const Window &w : desktop->windows(pid))
        if ((w.name == QLatin1String("Tagsmith") || w.name.startsWith(QLatin1String("Tagsmith - ["))) &&
            desktop->windowType(w.id) == QLatin1String("_NET_WM_WINDOW_TYPE_NORMAL"))
            return w.id;
    return QString();
}

bool Session::waitForExit(QProcess *process, int timeoutMs)
{
    const bool ended = Within(timeoutMs, [&] { return process->state() == QProcess::NotRunning; });
    log(QStringLiteral("pid %1 %2")
            .arg(process->processId())
            .arg(ended ? QStringLiteral("ended with %1").arg(process->exitCode()) : QStringLiteral("still running")));
    return ended;
}

// A missing key and a stored empty value both come back as an empty string; hasSetting tells them
// apart.
QString Session::setting(const QString &section, const QString &key) const
{
    QSettings ini(m_ini, QSettings::IniFormat);
    return ini.value(section + QLatin1Char('/') + key).toString();
}

bool Session::hasSetting(const QString &section, const QString &key) const
{
    QSettings ini(m_ini, QSettings::IniFormat);
    return ini.contains(section + QLatin1Char('/') + key);
}

void Session::storeSetting(const QString &section, const QString &key, const QString &value)
{
    // The change reaches the file when this local object is destroyed, thus before the method
    // returns.
    QSettings ini(m_ini, QSettings::IniFormat);
    ini.setValue(section + QLatin1Char('/') + key, value);
}

QString Session::page(const QString &name) const
{
    return m_pages + QLatin1Char('/') + name;
}

// Opened without text translation, so CR and LF are written exactly as given. A failed assertion
// leaves only this helper: the test is marked as failed but its body runs on.
void Session::writeFile(const QString &path, const QByteArray &bytes) const
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Nothing means the file could not be opened; an existing empty file gives an empty array.
std::optional<QByteArray> Session::readFile(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Lies under the XDG_CACHE_HOME set in start.
QString Session::tempFolder() const
{
    return m_home + QStringLiteral("/cache/Tagsmith/temp");
}
