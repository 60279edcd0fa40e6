// SPDX-License-Identifier: GPL-3.0-or-later
// The page check in its helper process: the program's own check mode finds the problems; a helper
// that crashes, hangs, fails or cannot start gives none, and the next check runs as ever.
#include "editor/problems/ProblemChecker.h"
#include "editor/EditorStatusBar.h"
#include "editor/problems/ProblemList.h"
#include "editor/text/TextBox.h"
#include "support/CaseNames.h"
#include "support/Within.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

#include <sys/resource.h>

namespace
{
const QByteArray Unclosed = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body>\n<div>\n</body></html>\n";

QList<PageProblem> CheckedBy(ProblemChecker &checker, const QByteArray &page, bool *completed = nullptr)
{
    QSignalSpy spy(&checker, &ProblemChecker::checked);
    checker.check(page, {});
    EXPECT_TRUE(Within(20000, [&] { return !spy.isEmpty(); }));
    if (spy.isEmpty())
        return {};
    if (completed)
        *completed = spy.first().at(1).toBool();
    return spy.first().at(0).value<QList<PageProblem>>();
}

TEST(ProblemChecker, TheProgramsCheckModeFindsTheProblems)
{
    ProblemChecker checker;
    checker.setCommand(QStringLiteral(TAGSMITH_BINARY));
    bool completed = false;
    const QList<PageProblem> problems = CheckedBy(checker, Unclosed, &completed);
    EXPECT_TRUE(completed);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(ProblemText(problems[0]), QStringLiteral("4: missing </div>"));
}

// The check runs at a lower priority than the editor, so that typing never waits for it.
TEST(ProblemChecker, TheCheckYieldsTheProcessorToTheEditor)
{
    ProblemChecker checker;
    checker.setCommand(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("printf '1\\t1\\tW\\t\\tniceness %s\\n' \"$(nice)\"")});
    const QList<PageProblem> problems = CheckedBy(checker, Unclosed);
    ASSERT_EQ(problems.size(), 1);
    const int own = ::getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(problems[0].message, QStringLiteral("niceness %1").arg(std::min(own + 10, 19)));
}

struct BrokenCase {
    const char *name;
    QString program;
    QStringList leading; // before the check's own arguments
};

class BrokenChecker : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenChecker, GivesNoProblemsAndTheNextCheckRuns)
{
    ProblemChecker checker;
    checker.setTimeLimit(500);
    checker.setCommand(GetParam().program, GetParam().leading);
    bool completed = true;
    EXPECT_TRUE(CheckedBy(checker, Unclosed, &completed).isEmpty());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(checker.busy());

    // The real check, which on a sanitizer build of a busy machine may take longer than the broken
    // helpers were given.
    checker.setTimeLimit(ProblemChecker::DefaultTimeLimit);
    checker.setCommand(QStringLiteral(TAGSMITH_BINARY));
    EXPECT_EQ(CheckedBy(checker, Unclosed).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, BrokenChecker,
    ::testing::Values(
        BrokenCase{"Crashes", QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$")}},
        BrokenCase{"Hangs", QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 60")}},
        BrokenCase{
            "Fails", QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo '1\t1\tE\t\tx'; exit 3")}},
        BrokenCase{"IsNotThere", QStringLiteral("/nonexistent/tagsmith"), {}}),
    [](const auto &info) { return CaseName(info.param.name); });

// A check whose helper was ended before it finished (it ran out of time, or something killed it)
// is said in one line, which is no problem of the page's (the status bar counts none); the next
// check that finishes takes its place.
TEST(ProblemList, ACheckStoppedBeforeItFinishedIsSaidInOneLine)
{
    const struct {
        const char *name;
        QString script;
    } helpers[] = {{"runs out of time", QStringLiteral("exec sleep 60")},
                   {"is killed", QStringLiteral("kill -KILL $$")}};
    for (const auto &helper : helpers) {
        SCOPED_TRACE(helper.name);
        TextBox box;
        EditorStatusBar bar;
        ProblemList list(&box, &bar, nullptr);
        list.checker()->setTimeLimit(500);
        list.checker()->setCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), helper.script});
        list.check(Unclosed, {});
        ASSERT_TRUE(Within(30000, [&] { return !list.problems().isEmpty(); }));
        ASSERT_EQ(list.problems().size(), 1);
        EXPECT_EQ(list.problems()[0].message, ProblemList::StoppedCheck);
        EXPECT_EQ(list.problems()[0].line, 0);
        EXPECT_EQ(bar.problemText(), QString());

        list.checker()->setTimeLimit(ProblemChecker::DefaultTimeLimit);
        list.checker()->setCommand(QStringLiteral(TAGSMITH_BINARY));
        list.check(Unclosed, {});
        ASSERT_TRUE(Within(30000, [&] {
            return list.problems().size() == 1 && list.problems()[0].message != ProblemList::StoppedCheck;
        }));
        EXPECT_EQ(bar.problemText(), QStringLiteral("1 problem"));
    }
}

TEST(ProblemChecker, APageHandedOverWhileOneIsCheckedIsCheckedNext)
{
    ProblemChecker checker;
    checker.setCommand(QStringLiteral(TAGSMITH_BINARY));
    QSignalSpy spy(&checker, &ProblemChecker::checked);
    checker.check("<p>fine</p>", {});
    checker.check("<p>first</p>", {});
    checker.check(Unclosed, {});
    ASSERT_TRUE(Within(20000, [&] { return spy.size() == 2; }));
    EXPECT_TRUE(spy[0].at(0).value<QList<PageProblem>>().isEmpty());
    EXPECT_EQ(spy[1].at(0).value<QList<PageProblem>>().size(), 1);
}
} // namespace
