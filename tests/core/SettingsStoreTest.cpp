// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/SettingsStore.h"
#include "support/ChildMode.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{
// Exercises the settings store on an INI file in a temporary folder. The fixture is built anew for
// each test, so no test meets values left by another. Some tests open a second store, or start a
// second process, on the same path, so that a value has to travel through the file to be seen. For
// the process test this binary starts itself again as a child, which gets the path and its value
// through the environment and answers with its exit code.
struct StoreTest : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Tagsmith.ini")); }
};
} // namespace

TEST_F(StoreTest, EmptyStoreGivesEveryDefault)
{
    SettingsStore store(path());
    EXPECT_TRUE(store.firstRun());
    // The default passed in is true, so true here shows that a missing key falls back to the
    // caller's value.
    EXPECT_TRUE(store.loadBool(Key::Settings, Key::WindowState, true));
    EXPECT_TRUE(store.lowercaseTags());
    EXPECT_EQ(store.splitScreenText(), QStringLiteral("2"));
    EXPECT_TRUE(store.previewEnabled());
    EXPECT_TRUE(store.colourMarkup());
    EXPECT_TRUE(store.lineNumbers());
    EXPECT_TRUE(store.followCaret());
    EXPECT_EQ(store.loadInt32(Key::AppInstance, Key::LastHandle, 0), 0);
    EXPECT_EQ(store.LoadSetting(Key::RecentFiles, Key::RecentFile(1)), QString());
    EXPECT_EQ(store.LoadSetting(Key::Settings, Key::DefaultDirectory, QStringLiteral("fallback")),
              QStringLiteral("fallback"));
}

// The settings name the files the user worked on: the file is the user's alone, also one that an
// earlier version left readable by everyone.
TEST_F(StoreTest, TheFileIsReadableByTheUserAlone)
{
    // The mask drops the file type bits, so a regular file's 0100600 becomes 0600. A failed stat
    // gives -1, which equals no mode, so a missing file fails the check.
    const auto modeOf = [](const QString &path) {
        struct stat st {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    SettingsStore store(path());
    store.StoreSetting(Key::RecentFiles, QStringLiteral("RecentFile1"), QStringLiteral("/home/u/private.html"));
    EXPECT_EQ(modeOf(path()), 0600);
    // Widening the mode must succeed, or the next check would pass on a file that was 0600 all
    // along. The erase then has to bring 0644 back to 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    store.EraseSetting(Key::RecentFiles, QStringLiteral("RecentFile1"));
    EXPECT_EQ(modeOf(path()), 0600);
    store.StoreSetting(Key::Settings, Key::Lowercase, BoolText(true));
    EXPECT_EQ(modeOf(path()), 0600);
}

TEST_F(StoreTest, ValuesRoundTripExactly)
{
    SettingsStore store(path());
    // A comma, a leading @, outer spaces and letters beyond ASCII are what an INI format may
    // split, escape, trim or recode. The last value is empty.
    const QStringList values = {QStringLiteral("/home/a b/x,y.html"), QStringLiteral("@odd"),
                                QStringLiteral("  padded "), QStringLiteral("päth/ünïcode.htm"), QString()};
    for (const QString &v : values) {
        store.StoreSetting(Key::Settings, Key::DefaultDirectory, v);
        // A fresh store reads the value, so it comes from the file and not from the memory of the
        // store that wrote it. The default "x" tells a stored empty text from a missing key.
        EXPECT_EQ(SettingsStore(path()).LoadSetting(Key::Settings, Key::DefaultDirectory, QStringLiteral("x")), v);
    }
}

TEST_F(StoreTest, EraseRemovesOnlyThatKeyAndMissingKeyIsNoError)
{
    SettingsStore store(path());
    for (int i = 1; i <= 3; ++i)
        store.StoreSetting(Key::RecentFiles, Key::RecentFile(i), QStringLiteral("/f%1.html").arg(i));
    store.EraseSetting(Key::RecentFiles, Key::RecentFile(5));
    EXPECT_EQ(store.LoadSection(Key::RecentFiles).size(), 3);
    // Erasing the middle entry shows that the others keep their names: RecentFile3 is not
    // renumbered to 2.
    store.EraseSetting(Key::RecentFiles, Key::RecentFile(2));
    const auto section = store.LoadSection(Key::RecentFiles);
    // Stops the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(section.size(), 2);
    EXPECT_EQ(section[0].first, QStringLiteral("RecentFile1"));
    EXPECT_EQ(section[1].first, QStringLiteral("RecentFile3"));
}

// Hand-edited or foreign values: what each typed reader makes of them.
TEST_F(StoreTest, StoredTextsReadAsBooleansAndNumbers)
{
    // One stored text, read three ways. Numbers other than zero are true, even where they don't
    // fit 16 bits: "32768" is true as a boolean but gives the default 7 as a number. "12.5" loses
    // its fraction, while "abc" and the empty text give the default each time.
    struct Case {
        const char *stored;
        bool asBoolDefaultTrue;
        bool asBoolDefaultFalse;
        qint16 asInt16Default7;
    } cases[] = {
        {"True", true, true, 7},  {"False", false, false, 7},
        {"true", true, true, 7},  {"0", false, false, 0},
        {"1", true, true, 1},     {"2", true, true, 2},
        {"-1", true, true, -1},   {"abc", true, false, 7},
        {"", true, false, 7},     {"32767", true, true, 32767},
        {"32768", true, true, 7}, {"-32769", true, true, 7},
        {"12.5", true, true, 12}, {"99999999999999999999", true, true, 7},
    };
    SettingsStore store(path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        store.StoreSetting(Key::Settings, Key::SplitScreen, QLatin1String(c.stored));
        // Reading with both defaults separates a parsed value from a fallback: "0" is false twice,
        // "abc" follows the default.
        EXPECT_EQ(store.loadBool(Key::Settings, Key::SplitScreen, true), c.asBoolDefaultTrue);
        EXPECT_EQ(store.loadBool(Key::Settings, Key::SplitScreen, false), c.asBoolDefaultFalse);
        // No row stores "7", so a 7 here means that the default was used.
        EXPECT_EQ(store.loadInt16(Key::Settings, Key::SplitScreen, 7), c.asInt16Default7);
    }
}

TEST_F(StoreTest, GarbageFileReadsAsDefaults)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Control bytes, an unclosed section header, a key without a value and bytes that are not
    // UTF-8.
    f.write("\x01\x02 not an ini file [[[\n=====\n[Settings\nsplitscreen\n\xff\xfe");
    f.close();
    SettingsStore store(path());
    // The file exists by now, so firstRun() can't rest on its mere presence.
    EXPECT_TRUE(store.firstRun());
    EXPECT_EQ(store.splitScreenIndex(), 2);
    // Storing must still work on top of such content.
    store.StoreSetting(Key::Settings, Key::Lowercase, BoolText(false));
    EXPECT_FALSE(store.lowercaseTags());
}

// A value stored by another process is what the next load here returns, and the other way round.
TEST_F(StoreTest, StoresAreVisibleToAnotherProcess)
{
    SettingsStore store(path());
    store.StoreSetting(Key::AppInstance, Key::FileToOpen, QStringLiteral("/from/parent.html"));
    // Each round passes the value both ways. In round 0 the child finds /from/parent.html and
    // leaves /from/child0.html; the parent reads that and stores /from/parent0.html for round 1.
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments(ChildArguments("StoreRelay"));
        // Setting a process environment replaces the inherited one, so the child's variables are
        // added to a full copy.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAGSMITH_TEST_STORE"), path());
        env.insert(QStringLiteral("TAGSMITH_TEST_VALUE"), QStringLiteral("/from/child%1.html").arg(round));
        child.setProcessEnvironment(env);
        child.start();
        // The child must have ended before its exit code and its value are read. This also fails
        // if it could not start.
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();
        // The same store object has been open since before the child wrote, so a value it merely
        // remembered would fail here.
        EXPECT_EQ(store.LoadSetting(Key::AppInstance, Key::FileToOpen),
                  QStringLiteral("/from/child%1.html").arg(round));
        // Without this the next child would find the previous child's value and return 1.
        store.StoreSetting(Key::AppInstance, Key::FileToOpen, QStringLiteral("/from/parent%1.html").arg(round));
    }
}

// The child side of the test above: checks what the parent stored, then stores its own value.
TEST_CHILD(StoreRelay)
{
    SettingsStore store(qEnvironmentVariable("TAGSMITH_TEST_STORE"));
    const QString stored = store.LoadSetting(Key::AppInstance, Key::FileToOpen);
    // The prefix fits both the first value and the numbered ones of later rounds.
    if (!stored.startsWith(QStringLiteral("/from/parent"))) {
        std::printf("the child read \"%s\", not the parent's value\n", qPrintable(stored));
        return 1;
    }
    store.StoreSetting(Key::AppInstance, Key::FileToOpen, qEnvironmentVariable("TAGSMITH_TEST_VALUE"));
    return 0;
}
