// SPDX-License-Identifier: GPL-3.0-or-later
// Load: twenty starts of the built program at once, each with its own file, and a hundred documents
// opened and closed in one process.
#include "Faults.h"
#include "support/ProgramFixture.h"

#include "core/state/SingleInstance.h"
#include "documents/DocumentCommands.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

// One start runs on and has every file: the other nineteen hand theirs over and end with 0, the
// hand-off value ends empty, and each file gets the preview file that its open window writes.
TEST(Load, TwentySimultaneousStartsLeaveOneInstanceWithEveryFile)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("config/Tagsmith/Tagsmith.ini")));
    store.StoreSetting(Key::Settings, Key::FirstRun, BoolText(false));
    store.StoreSetting(Key::Settings, Key::DefaultDirectory, dir.path());
    store.StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("2"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const int starts = 20;
    QStringList files;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 1; i <= starts; ++i) {
        files.append(dir.filePath(QStringLiteral("page%1.html").arg(i)));
        ASSERT_TRUE(Faults::WriteAll(files.last(), QStringLiteral("<p>page %1</p>\r\n").arg(i).toLatin1()));
    }
    for (const QString &file : files) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(dir.path());
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QStringLiteral(TAGSMITH_BINARY), {file});
        processes.push_back(std::move(p));
    }
    auto ended = [&] {
        int n = 0;
        for (auto &p : processes)
            n += p->state() == QProcess::NotRunning;
        return n;
    };
    EXPECT_TRUE(Within(240000, [&] { return ended() == starts - 1; })) << ended() << " starts ended";
    int running = 0, survived = 0;
    for (auto &p : processes) {
        if (p->state() == QProcess::Running) {
            ++running;
            EXPECT_EQ(store.loadInt32(Key::AppInstance, Key::LastHandle, 0), p->processId());
        } else {
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
            survived += p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        }
    }
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(Within(60000, [&] { return store.LoadSetting(Key::AppInstance, Key::FileToOpen).isEmpty(); }));
    QStringList missing;
    EXPECT_TRUE(Within(120000,
                       [&] {
                           missing.clear();
                           for (const QString &file : files)
                               if (!QFileInfo::exists(file + QStringLiteral(".tmp")))
                                   missing.append(file);
                           return missing.isEmpty();
                       }))
        << "no preview for " << missing.join(QLatin1Char(' ')).toStdString();
    for (const QString &file : files) {
        if (QFileInfo::exists(file + QStringLiteral(".tmp"))) {
            EXPECT_TRUE(Faults::ReadAll(file + QStringLiteral(".tmp")).contains(Faults::ReadAll(file).trimmed()));
        }
    }
    std::printf("load: %d starts, %d handed their file over and ended with 0, %d running\n", starts, survived, running);
    for (auto &p : processes) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
            p->waitForFinished(5000);
        }
    }
}

namespace
{
class OpenCloseLoop : public ProgramFixture
{
protected:
    void cycle(const QStringList &files)
    {
        for (const QString &file : files) {
            OpenDocument(*program, file);
            frmNotePad *w = active();
            ASSERT_TRUE(w);
            QSignalSpy updated(w, &frmNotePad::previewUpdated);
            w->Text1->replaceSelection(QStringLiteral("<p>more</p>"));
            SaveDocument(*program);
            updated.wait(3000); // the preview written and shown once
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            processEvents();
        }
    }
};
} // namespace

// A hundred documents opened, changed, previewed, saved and closed: memory and open files come back
// to where they were after the first rounds, give or take noise.
TEST_F(OpenCloseLoop, AHundredDocumentsLeaveNoGrowth)
{
    mainWindow();
    QStringList files;
    for (int i = 0; i < 100; ++i) {
        files.append(dir.filePath(QStringLiteral("doc%1.html").arg(i)));
        ASSERT_TRUE(
            Faults::WriteAll(files.last(), "<html><body><p>" + QByteArray(20000, 'x') + "</p></body></html>\r\n"));
    }
    cycle(files.mid(0, 20)); // caches and the browser's own processes settle
    const long rssBefore = Faults::ResidentKiB();
    const int fdsBefore = Faults::OpenDescriptors();
    cycle(files);
    const long rssAfter = Faults::ResidentKiB();
    const int fdsAfter = Faults::OpenDescriptors();
    std::printf("load: 100 documents opened and closed: RSS %ld KiB -> %ld KiB, descriptors %d -> %d\n", rssBefore,
                rssAfter, fdsBefore, fdsAfter);
    EXPECT_FALSE(program->documents.AnyDocumentOpen());
    EXPECT_LE(fdsAfter, fdsBefore + 8);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back in quarantine: resident size says nothing here.
#else
    EXPECT_LE(rssAfter, rssBefore + 40 * 1024) << "memory grew by " << (rssAfter - rssBefore) << " KiB";
#endif
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".tmp"))) << file.toStdString();
}

// A start that cannot get its turn (other starts hold the lock all along) ends saying so: it never
// goes on unguarded, where it could overwrite a file another start handed over.
TEST(Load, AStartThatCannotGetItsTurnHandsNothingOver)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("config/Tagsmith/Tagsmith.ini")));
    store.StoreSetting(Key::AppInstance, Key::FileToOpen, QStringLiteral("/handed/by/another.html"));
    QLockFile held(dir.filePath(QStringLiteral("config/Tagsmith/Tagsmith.instance.lock")));
    ASSERT_TRUE(held.tryLock(0));
    HandOffTimeouts timeouts;
    timeouts.lock = std::chrono::milliseconds(300);
    EXPECT_EQ(ClaimInstance(store, QStringLiteral("/mine.html"), timeouts), StartRole::NotHandedOver);
    EXPECT_EQ(store.LoadSetting(Key::AppInstance, Key::FileToOpen), QStringLiteral("/handed/by/another.html"));
    EXPECT_EQ(store.LoadSetting(Key::AppInstance, Key::LastHandle), QString());
    held.unlock();
    // Its turn come, a start with no instance running registers itself.
    EXPECT_EQ(ClaimInstance(store, QStringLiteral("/mine.html"), timeouts), StartRole::First);
}
