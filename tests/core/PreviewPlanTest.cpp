// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's plain rules: the file's name and bytes, when an update navigates, and a file of the
// preview's name that the user keeps beside the page.
#include "core/preview/PreviewPlan.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

// Checks where a preview is written, which bytes it holds and when an update must navigate rather
// than reload. The first tests call the pure helpers with fixed strings. The later ones write real
// files: each puts the disk in a known state, calls WritePreviewFile, inspects the result and then
// calls DeletePreviewFiles with the same document name and number, since both derive the preview's
// path from that pair. The header line ties the tests together, because it names the preview's own
// path and so tells a preview from a file of the user's. Tests that may write to the shared
// temporary folder create it first and remove their file at the end.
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
    EXPECT_EQ(PreviewFileBytes(header, "<p>x</p>", Encoding::utf8()), header.toLatin1() + "\r\n<p>x</p>\r\n");
    // An empty document still gets both line breaks, the one after the header and the one after
    // the text.
    EXPECT_EQ(PreviewFileBytes(header, QByteArray(), Encoding::windows1252()), header.toLatin1() + "\r\n\r\n");
    // The header and the text are in the document's encoding; what it cannot hold is a reference.
    const QString caf = PreviewHeader(QStringLiteral("/caf\u00e9\u65e5/a.html.tmp"));
    EXPECT_EQ(PreviewFileBytes(caf, "\xE2\x82\xAC", Encoding::utf8()), caf.toUtf8() + "\r\n\xE2\x82\xAC\r\n");
    // The text goes in as UTF-8 whatever the target encoding: the three bytes E2 82 AC are the
    // euro sign, which windows-1252 holds as the single byte 80. In the path, U+00E9 becomes E9,
    // while U+65E5 has no windows-1252 byte and turns into its decimal reference, 26085.
    EXPECT_EQ(PreviewFileBytes(caf, "\xE2\x82\xAC", Encoding::windows1252()),
              "<!--Temporary File [/caf\xE9&#26085;/a.html.tmp] created by Tagsmith-->\r\n\x80\r\n");
    const auto utf16 = Encoding::fromLabel("utf-16le");
    ASSERT_TRUE(utf16.has_value());
    // The length is given because the literal contains zero bytes, at which a plain conversion
    // would stop. It is 13 characters of two bytes each: 8 for the header, 2 for a line break, 1
    // for the text and 2 for the last break. No byte-order mark is expected.
    EXPECT_EQ(PreviewFileBytes(QStringLiteral("<!--h-->"), "x", *utf16),
              QByteArray("<\0!\0-\0-\0h\0-\0-\0>\0\r\0\n\0x\0\r\0\n\0", 26));
}

// The page's first node is the header as the browser reads the file back: a path character the
// encoding cannot hold is a reference there, and the page is still this preview.
TEST(PreviewPlan, HeaderAsReadInEachEncoding)
{
    const QString header = PreviewHeader(QStringLiteral("/caf\u00e9\u65e5/a.html.tmp"));
    const Encoding windows1252 = Encoding::windows1252();
    const QString asRead = PreviewHeaderAsRead(header, windows1252);
    EXPECT_EQ(asRead, QStringLiteral("<!--Temporary File [/caf\u00e9&#26085;/a.html.tmp] created by Tagsmith-->"));
    EXPECT_EQ(PreviewHeaderAsRead(header, Encoding::utf8()), header);
    const QByteArray file = PreviewFileBytes(header, "x", windows1252);
    EXPECT_TRUE(file.startsWith(PreviewHeaderBytes(header, windows1252)));
    // Decoding the whole file and cutting at the first CR LF reproduces what a reader of the file
    // sees as its first line, independently of PreviewHeaderAsRead.
    EXPECT_EQ(windows1252.decode(file).section(QStringLiteral("\r\n"), 0, 0), asRead);
    EXPECT_FALSE(PreviewPlan::Navigates(false, asRead, asRead));
}

TEST(PreviewPlan, NavigatesUnlessThePageStillShowsThisPreview)
{
    const QString header = PreviewHeader(QStringLiteral("/site/a.html.tmp"));
    // Only the row with nothing pending and a matching first node expects a reload. The pending
    // row has the matching header too, which shows that the flag alone forces navigation.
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
    // An empty array is not the same as none: it stands for an existing file of zero bytes, which
    // has no header and so counts as the user's.
    std::optional<QByteArray> file; // none: nothing there
    bool previewGoesBeside;         // else to the temporary folder, the file beside left alone
};

// Each case gets its own temporary directory, so no file beside the page carries over. The page
// itself is never created; only its path is used.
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
        // The marker keeps a file that cannot be opened distinct from an empty one, which the
        // empty-file case depends on.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString page, beside;
};

// The %1 is filled in at run time, as the directory is not known before. The body is longer than
// the new preview's, so bytes left over from an overwrite without truncation would fail the
// comparison. It must be defined above the table, which copies it during initialisation.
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
        // The replacement is done on a copy because the parameter is const; contents without %1
        // are written unchanged. The file is closed at the end of this block, so the read below
        // sees all of it.
        f.write(QByteArray(*c.file).replace("%1", beside.toUtf8()));
    }
    const QByteArray before = readAll(beside);
    const QString inTemp = Folders::tempFolder() + QStringLiteral("/temp4-page.html.tmp");
    EXPECT_EQ(PreviewFileInTemp(page, QStringLiteral("4")), inTemp);

    const QString written = WritePreviewFile(page, QStringLiteral("4"), "<p>now</p>", Encoding::utf8());
    EXPECT_EQ(written, c.previewGoesBeside ? beside : inTemp);
    // The header must name the path actually written, so a preview diverted to the temporary
    // folder carries that path and not the one beside the page.
    EXPECT_EQ(readAll(written), PreviewHeader(written).toUtf8() + "\r\n<p>now</p>\r\n");
    EXPECT_TRUE(IsPreviewFile(written));
    if (!c.previewGoesBeside) {
        EXPECT_EQ(readAll(beside), before);
        EXPECT_FALSE(IsPreviewFile(beside));
    }

    DeletePreviewFiles(page, QStringLiteral("4"));
    EXPECT_FALSE(QFile::exists(inTemp));
    // When the preview went beside the page, deletion must remove it, even where it replaced an
    // older preview. Otherwise the bytes must equal those read before the write.
    EXPECT_EQ(readAll(beside), c.previewGoesBeside ? QByteArray("<missing>") : before);
}

// The case names become parts of test names, which googletest limits to letters, digits and
// underscores, so the table uses names without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewFileBeside, ::testing::ValuesIn(besides),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PreviewPlan, UntitledPreviewStaysInTheTemporaryFolder)
{
    ASSERT_TRUE(QDir().mkpath(Folders::tempFolder()));
    const QString file = Folders::tempFolder() + QStringLiteral("/temp2.htm.tmp");
    EXPECT_EQ(WritePreviewFile(QStringLiteral("Untitled:2"), QStringLiteral("2"), "x", Encoding::windows1252()), file);
    EXPECT_TRUE(IsPreviewFile(file));
    DeletePreviewFiles(QStringLiteral("Untitled:2"), QStringLiteral("2"));
    EXPECT_FALSE(QFile::exists(file));
}

// A preview holds the document's unsaved text: it is no more readable than the document (a private
// page's preview is private too, an untitled one's is the user's alone), and never executable,
// whether the preview file is made or was there already.
TEST(PreviewPlan, PreviewFileTakesTheDocumentsModeWithoutExecuteBits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(Folders::tempFolder()));
    const auto modeOf = [](const QString &path) {
        struct stat st {
        };
        // The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops
        // the file type. A failed stat gives -1, which equals no expected mode.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // The preview's mode is the document's with the execute bits cleared: 0755 without 0111 is
    // 0644, while 0600 and 0644 stay as they are.
    const struct {
        const char *name;
        int document, preview;
        bool previewThere; // a preview of an earlier run, readable by everyone
    } cases[] = {
        {"private600.html", 0600, 0600, false},
        {"shared644.html", 0644, 0644, false},
        {"script755.html", 0755, 0644, false},
        {"madePrivate.html", 0600, 0600, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = dir.filePath(QLatin1String(c.name));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // The mode is set explicitly because the one a new file gets depends on the process's
        // umask.
        ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), mode_t(c.document)), 0);
        if (c.previewThere) {
            const QString old = page + QStringLiteral(".tmp");
            QFile p(old);
            ASSERT_TRUE(p.open(QIODevice::WriteOnly));
            // The old file needs a header with its own path. Without it the file would count as
            // the user's, the preview would go to the temporary folder, and the tightening from
            // 0644 to 0600 would not be tested.
            p.write(PreviewHeader(old).toUtf8() + "\r\nold");
            p.close();
            ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0644), 0);
        }
        const QString written = WritePreviewFile(page, QStringLiteral("7"), "<p>unsaved</p>", Encoding::utf8());
        EXPECT_EQ(written, page + QStringLiteral(".tmp"));
        EXPECT_EQ(modeOf(written), c.preview);
        DeletePreviewFiles(page, QStringLiteral("7"));
    }
    const QString untitled =
        WritePreviewFile(QStringLiteral("Untitled:3"), QStringLiteral("3"), "<p>unsaved</p>", Encoding::utf8());
    // An untitled document has no file to take a mode from, so owner-only access is expected.
    EXPECT_EQ(modeOf(untitled), 0600);
    DeletePreviewFiles(QStringLiteral("Untitled:3"), QStringLiteral("3"));
}
