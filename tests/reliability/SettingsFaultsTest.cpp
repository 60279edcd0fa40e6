// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file that is missing, empty, unreadable, garbage or holds values of the wrong kind:
// the program starts with its defaults and keeps working; storing works or fails without a word.
#include "Faults.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "options/frmOptions.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <functional>
#include <random>

namespace
{
QByteArray Garbage()
{
    std::mt19937 random(7);
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(char(random() % 256));
    return bytes + "\n[Settings\n=\n[]\n===\n\\\n\"unclosed\n[AppInstance]\nLastHandle\n%00%zz=1\n@Variant(\xff\xff)\n";
}

struct SettingsFault {
    const char *name;
    std::function<void(const QString &ini)> make;
    bool keeps; // whether a value stored afterwards can be read back
};

void PrintTo(const SettingsFault &c, std::ostream *os)
{
    *os << c.name;
}

void writeIni(const QString &ini, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(ini).absolutePath());
    Faults::WriteAll(ini, bytes);
}

const SettingsFault Cases[] = {
    {"Missing", [](const QString &ini) { QDir(QFileInfo(ini).absolutePath()).removeRecursively(); }, true},
    {"Empty", [](const QString &ini) { writeIni(ini, QByteArray()); }, true},
    {"AFolderInItsPlace",
     [](const QString &ini) {
         QFile::remove(ini);
         QDir().mkpath(ini);
     },
     false},
    {"Garbage", [](const QString &ini) { writeIni(ini, Garbage()); }, true},
    {"ValuesOfTheWrongKind",
     [](const QString &ini) {
         writeIni(ini, "[Settings]\n"
                       "FirstRun=perhaps\n"
                       "WindowState=@Rect(1 2 3 4)\n"
                       "WindowWidth=wide\n"
                       "WindowHeight=1e999\n"
                       "WindowLeft=-99999999999999999999\n"
                       "WindowTop=nan\n"
                       "Default%20Directory=/no/such/folder\n"
                       "lowercase=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1bQ)\n"
                       "splitscreen=7\n"
                       "[AppInstance]\n"
                       "LastHandle=-1\n"
                       "FileToOpen=@ByteArray()\n"
                       "FlashWindow=@Point(1 2)\n"
                       "[Recent%20Files]\n"
                       "RecentFile1=@Variant(\\0\\0\\0\\n\\xff\\xff\\xff\\xff)\n"
                       "RecentFile2=a,b,c\n"
                       "RecentFile3=@Invalid()\n");
     },
     true},
};

// Each case in a process of its own: Qt keeps what a process stored in memory when the file cannot
// take it, and that must not reach the next case.
class SettingsFaults : public ProgramFixture, public ::testing::WithParamInterface<SettingsFault>
{
protected:
    QString ini() const { return store->path(); }
};
} // namespace

// In the process: the main window starts, documents open, change and save, the Options dialog shows.
TEST_P(SettingsFaults, TheMainWindowStartsWithDefaultsAndKeepsWorking)
{
    const SettingsFault &c = GetParam();
    {
        c.make(ini());

        frmMDI &main = mainWindow();
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(store->lowercaseTags());
        EXPECT_TRUE(store->previewEnabled());

        const QString page = dir.filePath(QStringLiteral("%1.html").arg(QLatin1String(c.name)));
        ASSERT_TRUE(Faults::WriteAll(page, "<p>a</p>\r\n"));
        OpenDocument(*program, page);
        frmNotePad *w = active();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->caption(), page);
        w->Text1->replaceSelection(QStringLiteral("<b>"));
        SaveDocument(*program);
        EXPECT_EQ(Faults::ReadAll(page), "<b><p>a</p>\r\n");
        EXPECT_FALSE(modified(w));

        // Stored values come back; where the file cannot take them, storing fails without a word.
        store->StoreSetting(Key::Settings, Key::Lowercase, BoolText(false));
        if (c.keeps) {
            EXPECT_FALSE(store->lowercaseTags());
        }

        // The Options dialog reads every option it shows.
        QTimer::singleShot(0, [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("frmOptions"))
                    if (auto *d = qobject_cast<QDialog *>(top))
                        d->reject();
        });
        frmOptions::showModal(*program, &main);

        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().value(0).text.toStdString();
        w->close();
        processEvents();
        mdi.reset();
    }
}

// The built program, started with each of these settings files: it registers itself as the running
// instance where the file can be written, stays up, and a second start hands its file over.
TEST_P(SettingsFaults, TheBuiltProgramStartsAndTakesHandedFiles)
{
    const SettingsFault &c = GetParam();
    {
        c.make(ini());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto start = [&](const QStringList &args) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setWorkingDirectory(dir.path());
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QStringLiteral(TAGSMITH_BINARY), args);
            EXPECT_TRUE(p->waitForStarted(10000));
            return p;
        };
        auto first = start({});
        const qint64 pid = first->processId();
        if (c.keeps) {
            EXPECT_TRUE(Within(20000, [&] { return store->loadInt32(Key::AppInstance, Key::LastHandle, 0) == pid; }));
            const QString page = dir.filePath(QStringLiteral("handed.html"));
            ASSERT_TRUE(Faults::WriteAll(page, "<p>handed</p>\r\n"));
            auto second = start({page});
            EXPECT_TRUE(second->waitForFinished(30000));
            EXPECT_EQ(second->exitCode(), 0);
            EXPECT_TRUE(
                Within(20000, [&] { return store->LoadSetting(Key::RecentFiles, Key::RecentFile(1)) == page; }));
        } else {
            // Nothing can be registered; the program runs all the same.
            EXPECT_FALSE(first->waitForFinished(5000));
        }
        EXPECT_EQ(first->state(), QProcess::Running);
        first->terminate();
        if (!first->waitForFinished(10000)) {
            first->kill();
            first->waitForFinished(5000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFaults, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SettingsFault> &info) {
                             return std::string(info.param.name);
                         });
