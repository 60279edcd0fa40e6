// SPDX-License-Identifier: GPL-3.0-or-later
// The files offered inside an attribute that names one.
#include "core/generate/LinkChoices.h"
#include "core/preview/PreviewPlan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(LinkChoices, FolderTheTypedValueLeadsTo)
{
    // What follows the last slash is a name still being typed and does not choose the folder:
    // "img/a" leads to img. A leading slash counts from the root given as the third argument, and
    // ".." stops there. The test creates none of these folders, so the answer cannot depend on
    // their being on the disk.
    const struct {
        const char *name;
        const char *typed;
        const char *folder;
    } rows[] = {
        {"nothing_typed", "", "/site/pages"},
        {"a_name_begun", "ind", "/site/pages"},
        {"a_folder", "img/a", "/site/pages/img"},
        {"folders_in_a_folder", "img/small/", "/site/pages/img/small"},
        {"parent_folder", "../css/", "/site/css"},
        {"escaped_blank", "my%20pictures/", "/site/pages/my pictures"},
        {"web_address", "http://example.com/", ""},
        {"address_with_a_query", "a.jsp?x=/", ""},
        {"the_root", "/", "/site"},
        {"from_the_root", "/inc/", "/site/inc"},
        {"up_after_a_slash", "/inc/../img/", "/site/img"},
        {"never_above_the_root", "/../../inc/", "/site/inc"},
        {"nested_from_the_root", "/img/small/x", "/site/img/small"},
        {"another_host", "//example.com/", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            LinkChoicesFolder(QStringLiteral("/site/pages"), QString::fromUtf8(row.typed), QStringLiteral("/site"))
                .toStdString(),
            row.folder);
    }
    EXPECT_EQ(LinkChoicesFolder(QString(), QStringLiteral("a")), QString()); // no folder to start from
    EXPECT_EQ(LinkChoicesFolder(QStringLiteral("/site/pages"), QStringLiteral("/inc/")), QString()); // no root
}

TEST(LinkChoices, EntriesOfTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The files stay empty; their names are the test. One is hidden by its dot, two need escaping
    // in a URL, and notes.tmp shares its ending with the preview.
    for (const char *name : {"b.html", "a b.gif", ".hidden.html", "Z.png", "c#1.txt", "notes.tmp"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The program's own preview of b.html is never offered; a .tmp file of the user's is.
    const QString preview = dir.filePath(QStringLiteral("b.html.tmp"));
    QFile previewFile(preview);
    ASSERT_TRUE(previewFile.open(QIODevice::WriteOnly));
    previewFile.write(PreviewFileBytes(PreviewHeader(preview), "<p>x</p>", Encoding::utf8()));
    // Closing writes out what QFile still buffers, so the listing finds the preview complete with
    // its header.
    previewFile.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".git")));
    // Joining with blanks stays unambiguous because a blank inside a name arrives as %20.
    auto texts = [](const QList<LinkChoice> &choices) {
        QStringList all;
        for (const LinkChoice &c : choices)
            all.append(c.text);
        return all.join(QLatin1Char(' ')).toStdString();
    };
    // Folders come first and carry a slash, then files by name without regard to case, which puts
    // Z.png last. With true, the images move ahead of the folders. Names that start with a dot are
    // left out, and a missing folder gives an empty list.
    EXPECT_EQ(texts(LinkChoices(dir.path(), false)), "sub/ a%20b.gif b.html c%231.txt notes.tmp Z.png");
    EXPECT_EQ(texts(LinkChoices(dir.path(), true)), "a%20b.gif Z.png sub/ b.html c%231.txt notes.tmp");
    EXPECT_EQ(texts(LinkChoices(dir.filePath(QStringLiteral("missing")), false)), "");
}
