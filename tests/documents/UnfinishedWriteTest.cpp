// SPDX-License-Identifier: GPL-3.0-or-later
// A Tagsmith that dies while it writes a page over in place: the next start names the page and where
// its old contents are, and puts them back when asked. The death is real: a child process writes a
// page with two hard links over in place under a file size limit whose signal ends it half way.
#include "support/ChildMode.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "platform/SafeWrite.h"
#include "platform/UnfinishedWrite.h"

#include <QProcess>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
const QByteArray OldContents = "<p>the page as it was</p>\r\n";

struct Choice {
    const char *name;
    Answer answer;
    bool putBack; // the page holds its old contents again, and their copy is gone
};

class DeadInPlaceWrite : public ProgramFixture, public ::testing::WithParamInterface<Choice>
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toLocal8Bit());
        page = writeFile(QStringLiteral("page.html"), OldContents);
        other = dir.filePath(QStringLiteral("same-page.html"));
        ASSERT_EQ(::link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()), 0);
        mainWindow();
    }
    // A Tagsmith (this program, run as the test below) starts writing the page and dies.
    void dieWriting()
    {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments(ChildArguments("DyingWriter"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAGSMITH_TEST_DIE_WRITING"), page);
        env.insert(QStringLiteral("TAGSMITH_TEST_CACHE"), qEnvironmentVariable("XDG_CACHE_HOME"));
        env.insert(QStringLiteral("TAGSMITH_TEST_STATE"), qEnvironmentVariable("XDG_STATE_HOME"));
        child.setProcessEnvironment(env);
        child.start();
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    }

    QString page, other;
};

const Choice choices[] = {
    {"YesPutsTheOldContentsBack", Answer::Yes, true},
    {"NoLeavesThePageAndKeepsTheCopy", Answer::No, false},
};
} // namespace

TEST_P(DeadInPlaceWrite, NextStartOffersTheOldContents)
{
    dieWriting();
    const QByteArray cut = readFile(page);
    ASSERT_NE(cut, OldContents) << "the child died before it wrote anything";
    const QList<UnfinishedWrite> left = UnfinishedWrites::left();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].page, page);
    EXPECT_EQ(readFile(left[0].oldContents), OldContents);

    prompts.answers = {GetParam().answer};
    OfferRecovery(*program);
    ASSERT_EQ(prompts.messages().size(), 1) << "a question, and no other (there were no recovery copies)";
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Tagsmith ended while it was writing [") + page +
                  QStringLiteral("], which may be cut short. Its old contents are kept in [") + left[0].oldContents +
                  QStringLiteral("].\r\nPut the old contents back into the page?"));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Question);

    const QByteArray expected = GetParam().putBack ? OldContents : cut;
    EXPECT_EQ(readFile(page), expected);
    EXPECT_EQ(readFile(other), expected) << "the other hard link";
    EXPECT_EQ(QFile::exists(left[0].oldContents), !GetParam().putBack);
    EXPECT_EQ(QDir(UnfinishedWrites::folder()).entryList(QDir::Files), QStringList());

    // Asked once: the next start asks nothing.
    prompts.asked.clear();
    OfferRecovery(*program);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, DeadInPlaceWrite, ::testing::ValuesIn(choices),
                         [](const auto &info) { return std::string(info.param.name); });

// The Tagsmith that dies, run by the test above: the file size limit's signal ends it once the new
// contents pass the limit (4096 bytes at most), after the old ones were kept aside and the write recorded.
TEST_CHILD(DyingWriter)
{
    const QString page = qEnvironmentVariable("TAGSMITH_TEST_DIE_WRITING");
    qputenv("XDG_CACHE_HOME", qgetenv("TAGSMITH_TEST_CACHE"));
    qputenv("XDG_STATE_HOME", qgetenv("TAGSMITH_TEST_STATE"));
    struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small = {};
    ::getrlimit(RLIMIT_FSIZE, &small);
    // Within a hard limit a test before it in this process may have set.
    small.rlim_cur = std::min<rlim_t>(4096, small.rlim_max);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::printf("the file size limit could not be set\n");
        return 1;
    }
    WriteWholeFile(page, QByteArray(10000, 'n'));
    std::printf("the write ran to its end\n");
    return 1;
}
