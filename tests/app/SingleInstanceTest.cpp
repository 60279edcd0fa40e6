// SPDX-License-Identifier: GPL-3.0-or-later
// One running instance per user: real starts of the built program, meeting through the store.
#include "core/state/SingleInstance.h"
#include "core/state/SettingsStore.h"
#include "support/Within.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace
{
// Runs real processes against one settings file in a temporary folder and reads that same file
// through the store to see what they did. Each start gets an environment pointing its home, config
// and cache into the folder, so instances meet there and not in the user's own settings. The
// settings must be written before the first start, and a test that needs a running instance waits
// in startFirst() until its process id is stored. Processes still running at the end of a test are
// killed.
class Instances : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The path has to lie below the XDG_CONFIG_HOME that start() sets, or the test and the
        // processes would use different files.
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("config/Tagsmith/Tagsmith.ini")));
        store->StoreSetting(Key::Settings, Key::FirstRun, BoolText(false));
        store->StoreSetting(Key::Settings, Key::DefaultDirectory, dir.path());
        store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
    }
    void TearDown() override
    {
        for (auto &p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // The fixture owns the process. The returned pointer stays valid as more are started, because
    // the vector moves only the unique_ptrs.
    QProcess *start(const QStringList &arguments, const QString &program = QStringLiteral(TAGSMITH_BINARY))
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(dir.path());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, arguments);
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // gives back a value.
        EXPECT_TRUE(p->waitForStarted(10000));
        processes.push_back(std::move(p));
        return processes.back().get();
    }

    qint64 lastHandle() const { return store->loadInt32(Key::AppInstance, Key::LastHandle, 0); }

    QProcess *startFirst()
    {
        QProcess *first = start({});
        // Without this wait a second start could come before any id is stored and find no instance
        // to meet.
        EXPECT_TRUE(Within(15000, [&] { return lastHandle() == first->processId(); }));
        return first;
    }

    QString page(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<p>" + name.toLatin1() + "</p>\r\n");
        return path;
    }

    QStringList recentFiles() const
    {
        QStringList paths;
        for (const auto &entry : store->LoadSection(Key::RecentFiles))
            paths.append(entry.second);
        return paths;
    }

    // Declared first, so destroyed last: the folder outlives the store and the processes that use
    // it.
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::vector<std::unique_ptr<QProcess>> processes;
};
} // namespace

TEST_F(Instances, SecondStartWithAFileHandsItOverAndEnds)
{
    QProcess *first = startFirst();
    const QString path = page(QStringLiteral("handed.html"));
    QProcess *second = start({QStringLiteral("handed.html")}); // relative to the folder it starts in
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    // value(0) is an empty string while the list is empty, so polling before the first entry is
    // harmless.
    EXPECT_TRUE(Within(10000, [&] { return recentFiles().value(0) == path; }));
    EXPECT_TRUE(Within(5000, [&] { return store->LoadSetting(Key::AppInstance, Key::FileToOpen).isEmpty(); }));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(lastHandle(), first->processId());
}

TEST_F(Instances, SecondStartWithoutAFileAsksForAFlash)
{
    QProcess *first = startFirst();
    QProcess *second = start({});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    // The request stands until the running instance has flashed six times, then it is cleared.
    EXPECT_TRUE(store->loadBool(Key::AppInstance, Key::FlashWindow, false));
    // The default is true here, so a missing key counts as still requested and only a stored false
    // ends the wait.
    EXPECT_TRUE(Within(10000, [&] { return !store->loadBool(Key::AppInstance, Key::FlashWindow, true); }));
    EXPECT_EQ(first->state(), QProcess::Running);
}

// A stale id (its process has ended) or the id of another program never blocks a start.
TEST_F(Instances, StaleOrForeignHandleDoesNotBlock)
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished(5000));
    QProcess *foreign = start({QStringLiteral("30")}, QStringLiteral("sleep"));
    // processId() is 0 once a process has finished, so the first round then uses 999999; the
    // second uses the id of the running sleep.
    for (qint64 handle : {ended.processId() > 0 ? ended.processId() : qint64(999999), foreign->processId()}) {
        SCOPED_TRACE(handle);
        store->StoreSetting(Key::AppInstance, Key::LastHandle, QString::number(handle));
        QProcess *p = start({});
        EXPECT_TRUE(Within(15000, [&] { return lastHandle() == p->processId(); }));
        EXPECT_FALSE(p->waitForFinished(1000)) << "the start ended instead of running";
        // Ended here so that the next round meets only the handle it stores itself.
        p->kill();
        p->waitForFinished(5000);
    }
}

// Starts at nearly the same moment, each with its own file: one instance runs and has every file.
TEST_F(Instances, SimultaneousStartsLeaveOneInstanceWithEveryFile)
{
    QStringList paths;
    std::vector<QProcess *> starts;
    for (int i = 1; i <= 5; ++i) {
        paths.append(page(QStringLiteral("page%1.html").arg(i)));
        starts.push_back(start({paths.last()}));
    }
    EXPECT_TRUE(Within(30000, [&] {
        int ended = 0;
        for (QProcess *p : starts)
            ended += p->state() == QProcess::NotRunning;
        // Five starts, one survivor: four must end.
        return ended == 4;
    }));
    int running = 0;
    for (QProcess *p : starts) {
        if (p->state() == QProcess::Running) {
            ++running;
            EXPECT_EQ(lastHandle(), p->processId());
        } else {
            EXPECT_EQ(p->exitCode(), 0);
        }
    }
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(Within(15000, [&] {
        QStringList recent = recentFiles();
        // Files may arrive in any order. Sorting matches paths because the numbers have one digit;
        // with ten files, page10 would sort before page2.
        recent.sort();
        return recent == paths;
    })) << recentFiles().join(QLatin1Char(' ')).toStdString();
}
