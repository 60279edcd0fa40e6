// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-files list on the settings store: new paths at the head, five kept, a listed path
// moving up, removal closing the gap. Each row starts from a stored list and runs one step.
#include "core/state/RecentFileList.h"
#include "core/state/SettingsStore.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace
{
struct Step {
    const char *name;
    QStringList before;
    enum { Add, Remove } op;
    QString path;
    QStringList after;
};

const Step Steps[] = {
    {"first entry", {}, Step::Add, "/a", {"/a"}},
    {"new path pushes down", {"/a", "/b"}, Step::Add, "/c", {"/c", "/a", "/b"}},
    {"fifth falls off", {"/a", "/b", "/c", "/d", "/e"}, Step::Add, "/f", {"/f", "/a", "/b", "/c", "/d"}},
    {"middle entry moves up, the rest stays",
     {"/a", "/b", "/c", "/d", "/e"},
     Step::Add,
     "/c",
     {"/c", "/a", "/b", "/d", "/e"}},
    {"head stays", {"/a", "/b"}, Step::Add, "/a", {"/a", "/b"}},
    {"letter case counts", {"/a", "/b"}, Step::Add, "/B", {"/B", "/a", "/b"}},
    {"removing closes the gap", {"/a", "/b", "/c", "/d", "/e"}, Step::Remove, "/b", {"/a", "/c", "/d", "/e"}},
    {"removing the last", {"/a", "/b"}, Step::Remove, "/b", {"/a"}},
    {"removing the only one", {"/a"}, Step::Remove, "/a", {}},
    {"removing what is not listed", {"/a", "/b"}, Step::Remove, "/z", {"/a", "/b"}},
};

class RecentFiles : public ::testing::TestWithParam<Step>
{
protected:
    void store(const QStringList &paths)
    {
        for (int i = 0; i < paths.size(); ++i)
            settings.StoreSetting(Key::RecentFiles, Key::RecentFile(i + 1), paths[i]);
    }
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("Tagsmith.ini"))};
};

TEST_P(RecentFiles, OneStep)
{
    const Step &s = GetParam();
    store(s.before);
    RecentFileList list(settings);
    if (s.op == Step::Add)
        list.add(s.path);
    else
        list.remove(s.path);
    EXPECT_EQ(list.paths(), s.after);
    // The stored keys run without a gap from RecentFile1.
    EXPECT_EQ(settings.LoadSection(Key::RecentFiles).size(), s.after.size());
}

INSTANTIATE_TEST_SUITE_P(List, RecentFiles, ::testing::ValuesIn(Steps),
                         [](const auto &info) { return CaseName(info.param.name); });

// A path taken out of the list and opened again is listed once: the list reads the store, not
// what the menus last showed.
TEST_F(RecentFiles, PathRemovedThenAddedAgainIsListedOnce)
{
    store({"/a", "/b", "/c", "/d", "/e"});
    RecentFileList list(settings);
    list.remove(QStringLiteral("/b"));
    list.add(QStringLiteral("/e"));
    EXPECT_EQ(list.paths(), QStringList({"/e", "/a", "/c", "/d"}));
}

TEST_F(RecentFiles, NothingListedWhileTheFirstEntryIsEmpty)
{
    settings.StoreSetting(Key::RecentFiles, Key::RecentFile(2), QStringLiteral("/orphan"));
    EXPECT_TRUE(RecentFileList(settings).paths().isEmpty());
}
} // namespace
