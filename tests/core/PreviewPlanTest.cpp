// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's plain rules: the file's name and bytes, when an update navigates, and a file of the
// preview's name that the user keeps beside the page.
#include "core/PreviewPlan.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

TEST(PreviewPlan, PreviewFileNames)
{
    EXPECT_EQ(PreviewFilePath(QStringLiteral("Untitled:2"), QStringLiteral("2")),
              Folders::tempFolder() + QStringLiteral("/temp2.htm.tmp"));
    EXPECT_EQ(PreviewFilePath(QStringLiteral("/site/index.html"), QStringLiteral("1")),
              QStringLiteral("/site/index.html.tmp"));
}

TEST(PreviewPlan, FileHoldsTheHeaderTheTextAndTwoLineBreaks)
{
    const QString header = PreviewHeader(QStringLiteral("/site/a.html.tmp"));
    EXPECT_EQ(header, QStringLiteral("<!--Temporary File [/site/a.html.tmp] created by Tagsmith-->"));
    EXPECT_EQ(PreviewFileBytes(header, "<p>x</p>", Encoding::Utf8), header.toLatin1() + "\r\n<p>x</p>\r\n");
    EXPECT_EQ(PreviewFileBytes(header, QByteArray(), Encoding::Latin1), header.toLatin1() + "\r\n\r\n");
    // The header is in the document's encoding, as its text is.
    const QString caf = PreviewHeader(QStringLiteral("/caf\u00e9/a.html.tmp"));
    EXPECT_EQ(PreviewFileBytes(caf, "x", Encoding::Utf8), caf.toUtf8() + "\r\nx\r\n");
    EXPECT_EQ(PreviewFileBytes(caf, "x", Encoding::Latin1), caf.toLatin1() + "\r\nx\r\n");
}

TEST(PreviewPlan, NavigatesUnlessThePageStillShowsThisPreview)
{
    const QString header = PreviewHeader(QStringLiteral("/site/a.html.tmp"));
    const struct {
        const char *name;
        bool pending;
        QString firstNode;
        bool navigates;
    } cases[] = {
        {"the preview, nothing pending: reload", false, header, false},
        {"navigation pending (first update, after a save)", true, header, true},
        {"a page the user followed a link to", false, QStringLiteral("<!--other-->"), true},
        {"no first node to report", false, QString(), true},
        {"the header of another preview file", false, PreviewHeader(QStringLiteral("/b.html.tmp")), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewPlan::Navigates(c.pending, c.firstNode, header), c.navigates) << c.name;
}

namespace
{
// What is beside the document before the preview is written.
struct Beside {
    const char *name;
    std::optional<QByteArray> file; // none: nothing there
    bool previewGoesBeside;         // else to the temporary folder, the file beside left alone
};

class PreviewFileBeside : public ::testing::TestWithParam<Beside>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Folders::tempFolder()));
        page = dir.filePath(QStringLiteral("page.html"));
        beside = page + QStringLiteral(".tmp");
    }
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString page, beside;
};

const QByteArray OldPreview = "<!--Temporary File [%1] created by Tagsmith-->\r\n<p>an older, longer preview</p>\r\n";

const Beside besides[] = {
    {"Nothing", std::nullopt, true},
    {"AnOlderPreviewFile", OldPreview, true},
    {"TheUsersOwnFile", QByteArray("my notes, not a preview\n"), false},
    {"TheUsersEmptyFile", QByteArray(), false},
    {"AnotherFilesPreview", QByteArray("<!--Temporary File [/elsewhere/x.html.tmp] created by Tagsmith-->\r\n"), false},
};
} // namespace

TEST_P(PreviewFileBeside, UsersFileIsNeverWrittenOverNorDeleted)
{
    const Beside &c = GetParam();
    if (c.file) {
        QFile f(beside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(*c.file).replace("%1", beside.toUtf8()));
    }
    const QByteArray before = readAll(beside);
    const QString inTemp = Folders::tempFolder() + QStringLiteral("/temp4-page.html.tmp");
    EXPECT_EQ(PreviewFileInTemp(page, QStringLiteral("4")), inTemp);

    const QString written = WritePreviewFile(page, QStringLiteral("4"), "<p>now</p>", Encoding::Utf8);
    EXPECT_EQ(written, c.previewGoesBeside ? beside : inTemp);
    EXPECT_EQ(readAll(written), PreviewHeader(written).toUtf8() + "\r\n<p>now</p>\r\n");
    EXPECT_TRUE(IsPreviewFile(written));
    if (!c.previewGoesBeside) {
        EXPECT_EQ(readAll(beside), before);
        EXPECT_FALSE(IsPreviewFile(beside));
    }

    DeletePreviewFiles(page, QStringLiteral("4"));
    EXPECT_FALSE(QFile::exists(inTemp));
    EXPECT_EQ(readAll(beside), c.previewGoesBeside ? QByteArray("<missing>") : before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewFileBeside, ::testing::ValuesIn(besides),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PreviewPlan, UntitledPreviewStaysInTheTemporaryFolder)
{
    ASSERT_TRUE(QDir().mkpath(Folders::tempFolder()));
    const QString file = Folders::tempFolder() + QStringLiteral("/temp2.htm.tmp");
    EXPECT_EQ(WritePreviewFile(QStringLiteral("Untitled:2"), QStringLiteral("2"), "x", Encoding::Latin1), file);
    EXPECT_TRUE(IsPreviewFile(file));
    DeletePreviewFiles(QStringLiteral("Untitled:2"), QStringLiteral("2"));
    EXPECT_FALSE(QFile::exists(file));
}
