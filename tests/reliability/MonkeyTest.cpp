// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey: thousands of random keys, menu commands and dialog answers typed into the built
// program on a display of its own (Xvfb with openbox, input by xdotool). The program must not crash,
// hang or make a sanitizer report. As root the program runs as the user nobody, so whatever the
// random keys save lands only where nobody may write. TAGSMITH_MONKEY_SEED and TAGSMITH_MONKEY_KEYS
// replay a run or change its length.
#include "Faults.h"

#include "core/state/SettingsStore.h"
#include "support/VirtualDesktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

namespace
{
const uid_t Nobody = 65534;

// One random input as xdotool key names. No "/", "." or "~" is ever typed, so a file dialog stays
// in the folder it opened in.
QStringList RandomInput(std::mt19937_64 &random)
{
    static const QStringList typed = {"a",       "b",     "c",        "d",          "e",     "h",      "i",     "l",
                                      "m",       "n",     "o",        "p",          "r",     "s",      "t",     "u",
                                      "x",       "y",     "z",        "1",          "2",     "0",      "space", "less",
                                      "greater", "equal", "quotedbl", "apostrophe", "minus", "exclam", "A",     "Z"};
    static const QStringList editing = {"Return",    "BackSpace", "Delete", "Left",   "Right",       "Up",
                                        "Down",      "Home",      "End",    "Tab",    "shift+Tab",   "ctrl+z",
                                        "ctrl+a",    "ctrl+c",    "ctrl+v", "ctrl+x", "shift+Right", "shift+End",
                                        "Page_Down", "Page_Up",   "space"};
    static const QStringList shortcuts = {"ctrl+n", "ctrl+s",  "ctrl+o", "ctrl+f",   "ctrl+h", "ctrl+g",
                                          "F3",     "ctrl+F4", "F1",     "ctrl+Tab", "F6",     "ctrl+F6"};
    static const QString menus = QStringLiteral("fevitwhjoscpgl");
    static const QString items = QStringLiteral("abcdefghijklmnoprstuvwyz123456789");
    const int kind = int(random() % 100);
    if (kind < 45)
        return {typed[random() % typed.size()]};
    if (kind < 62)
        return {editing[random() % editing.size()]};
    if (kind < 80) {
        QStringList keys{QStringLiteral("alt+") + menus[random() % menus.size()]};
        for (int n = int(random() % 3); n > 0; --n)
            keys.append(QString(items[random() % items.size()]));
        return keys;
    }
    if (kind < 95)
        return {random() % 2 ? QStringLiteral("Escape") : QStringLiteral("Return")};
    return {shortcuts[random() % shortcuts.size()]};
}

class Monkey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "openbox", "xdotool"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("config/Tagsmith/Tagsmith.ini")));
        store->StoreSetting(Key::Settings, Key::FirstRun, BoolText(false));
        store->StoreSetting(Key::Settings, Key::DefaultDirectory, dir.filePath(QStringLiteral("pages")));
        QDir().mkpath(dir.filePath(QStringLiteral("pages")));
        QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Faults::WriteAll(dir.filePath(QStringLiteral("pages/index.html")),
                         "<html>\r\n<body>\r\n<p>start</p>\r\n</body>\r\n</html>\r\n");
        if (::geteuid() == 0) {
            asNobody = true;
            QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            ::chown(qPrintable(dir.path()), Nobody, Nobody);
            while (it.hasNext())
                ::chown(qPrintable(it.next()), Nobody, Nobody);
        }
        // The program runs as another user, who cannot read this one's X authority.
        ASSERT_TRUE(desktop.start({QStringLiteral("-ac")}));
    }
    void TearDown() override
    {
        if (program)
            stop(*program);
        desktop.stop();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    // The program, as nobody when the test runs as root; its error output goes to a log of its own.
    std::unique_ptr<QProcess> startProgram(const QStringList &arguments, const QString &log)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment());
        p->setWorkingDirectory(dir.filePath(QStringLiteral("pages")));
        p->setStandardErrorFile(log, QIODevice::Append);
        p->setStandardOutputFile(log, QIODevice::Append);
        QStringList args = arguments;
        QString binary = QStringLiteral(TAGSMITH_BINARY);
        if (asNobody) {
            args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), binary} +
                   arguments;
            binary = QStringLiteral("setpriv");
        }
        p->start(binary, args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    bool startMain()
    {
        program = startProgram({dir.filePath(QStringLiteral("pages/index.html"))}, logPath());
        const qint64 pid = program->processId();
        // Up once it has said so in the settings and its main window has the keyboard.
        return Within(60000, [&] { return store->loadInt32(Key::AppInstance, Key::LastHandle, 0) == pid; }) &&
               Within(60000, [&] { return mainWindowActive(pid); });
    }
    bool mainWindowActive(qint64 pid)
    {
        const QString id = output({QStringLiteral("getactivewindow")});
        if (id.isEmpty() || output({QStringLiteral("getwindowpid"), id}) != QString::number(pid))
            return false;
        // The splash screen carries the program's name too, but is not a normal window.
        QProcess xprop;
        xprop.setProcessEnvironment(environment());
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")});
        return xprop.waitForFinished(30000) && xprop.readAll().contains("_NET_WM_WINDOW_TYPE_NORMAL") &&
               output({QStringLiteral("getwindowname"), id}).startsWith(QLatin1String("Tagsmith"));
    }
    // What an xdotool command printed, trimmed; empty when it failed.
    QString output(const QStringList &xdotoolArguments)
    {
        QProcess x;
        x.setProcessEnvironment(environment());
        x.start(QStringLiteral("xdotool"), xdotoolArguments);
        if (!x.waitForFinished(30000) || x.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
    }

    bool xdotool(const QStringList &keys, int delayMs)
    {
        return xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + keys);
    }
    bool xdo(const QStringList &xdotoolArguments)
    {
        QProcess x;
        x.setProcessEnvironment(environment());
        x.start(QStringLiteral("xdotool"), xdotoolArguments);
        return x.waitForFinished(60000) && x.exitCode() == 0;
    }

    QString logPath() const { return dir.filePath(QStringLiteral("program.log")); }
    // What a sanitizer or a crash left in the program's error output.
    QString findings() const
    {
        const QByteArray log = Faults::ReadAll(logPath());
        for (const char *mark : {"AddressSanitizer", "runtime error:", "LeakSanitizer"}) {
            const qsizetype at = log.indexOf(mark);
            if (at < 0)
                continue;
            // The whole report, up to its summary line, so that a run that fails once can be read.
            const qsizetype summary = log.indexOf("SUMMARY:", at);
            const qsizetype end = summary < 0 ? log.size() : log.indexOf('\n', summary);
            const qsizetype from = qMax<qsizetype>(0, at - 200);
            return QString::fromLocal8Bit(log.mid(from, qMin<qsizetype>((end < 0 ? log.size() : end) - from, 60000)));
        }
        return QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    VirtualDesktop desktop;
    std::unique_ptr<QProcess> program;
    bool asNobody = false;
};
} // namespace

TEST_F(Monkey, RandomKeysMenusAndAnswersNeitherCrashNorHang)
{
    Faults::RandomRun run("monkey", "TAGSMITH_MONKEY_SEED", "TAGSMITH_MONKEY_KEYS", 6000);
    const quint64 seed = run.seed, length = run.length;
    std::mt19937_64 &random = run.random;

    ASSERT_TRUE(startMain()) << findings().toStdString();
    QElapsedTimer typing;
    typing.start();
    quint64 sent = 0;
    int exits = 0;
    while (sent < length) {
        QStringList batch;
        while (batch.size() < 40 && sent < length) {
            const QStringList input = RandomInput(random);
            batch += input;
            sent += quint64(input.size());
        }
        ASSERT_TRUE(xdotool(batch, 12)) << "xdotool failed after " << sent << " keys";
        QCoreApplication::processEvents();
        if (program->state() == QProcess::NotRunning) {
            // File Exit among the random keys ends the program: a clean exit, then it starts again.
            ASSERT_EQ(program->exitStatus(), QProcess::NormalExit) << "after " << sent << " keys\n"
                                                                   << findings().toStdString();
            ASSERT_EQ(program->exitCode(), 0) << "after " << sent << " keys\n" << findings().toStdString();
            ++exits;
            ASSERT_TRUE(startMain()) << findings().toStdString();
        }
        if (!findings().isEmpty()) {
            // A sanitizer ends the program once its report is written; wait for the whole of it.
            program->waitForFinished(20000);
            FAIL() << "after " << sent << " keys\n" << findings().toStdString();
        }
    }
    const double minutes = typing.elapsed() / 60000.0;

    // Still answering: a second start without a file asks for a flash, which the running one clears.
    auto second = startProgram({}, logPath());
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(Within(30000, [&] { return !store->loadBool(Key::AppInstance, Key::FlashWindow, true); }))
        << "the running program did not answer after " << sent << " keys";

    // Then out: dialogs closed, File Exit, and No to every question about unsaved changes.
    // The keys may have left the focus in a window of its own (View Page, Find), so the main window
    // is brought to the front first.
    for (int round = 0; round < 6 && program->state() != QProcess::NotRunning; ++round) {
        xdotool({QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("Escape")}, 150);
        xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             QStringLiteral("^Tagsmith( - .*)?$"), QStringLiteral("windowactivate")});
        xdotool({QStringLiteral("alt+f"), QStringLiteral("x")}, 150);
        Within(1500, [&] { return program->state() == QProcess::NotRunning; });
        for (int no = 0; no < 10 && program->state() != QProcess::NotRunning; ++no) {
            xdotool({QStringLiteral("alt+n")}, 50);
            Within(300, [&] { return program->state() == QProcess::NotRunning; });
        }
    }
    // The keys cannot always answer the questions File Exit asks about unsaved pages (a random name
    // may stand in a Save dialog); the program, still answering above, is then ended by the system.
    const bool exitedByKeys = program->state() == QProcess::NotRunning;
    if (exitedByKeys) {
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
    } else {
        program->terminate();
        EXPECT_TRUE(program->waitForFinished(20000));
    }
    EXPECT_TRUE(findings().isEmpty()) << findings().toStdString();
    // What the keys left in the pages folder shows that they reached the program.
    const QStringList pages = QDir(dir.filePath(QStringLiteral("pages"))).entryList(QDir::Files);
    std::printf("monkey: %llu keys in %.1f minutes, %d exits by File Exit on the way, %s at the end, seed %llu; "
                "pages folder: %s\n",
                (unsigned long long)sent, minutes, exits, exitedByKeys ? "File Exit" : "terminated",
                (unsigned long long)seed, qPrintable(pages.join(QLatin1Char(' '))));
}
