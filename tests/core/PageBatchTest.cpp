// SPDX-License-Identifier: GPL-3.0-or-later
// The check of many pages in one helper: each page read from its file in its own encoding (or from
// an editor's unsaved text), checked as one page is, its block written when it is done; and the
// editor's reader, which takes the blocks however the output is cut.
#include "core/check/PageBatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
const QByteArray Head = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body>\n";
const QByteArray Tail = "</body></html>\n";

class PageBatchCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In the test's home folder, which the helper does not take for a root.
        root = QFileInfo(site.path()).canonicalFilePath();
        write("index.shtml", Head + "<!--#include virtual=\"/inc/menu.html\" -->\n</div>\n" + Tail);
        write("inc/menu.html", "<div>\n<img src=\"/logo.png\" alt=\"\">\n");
        write("old.html", Head + "<p>Caf\xe9</p>\n<a href=\"open.html#gone\">x</a>\n" + Tail); // windows-1252
        write("open.html", Head + Tail);
    }
    void write(const char *name, const QByteArray &bytes)
    {
        const QString path = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    QString path(const char *name) const { return root + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir site{QDir::homePath() + QStringLiteral("/siteXXXXXX")};
    QString root;
};
} // namespace

TEST_F(PageBatchCheck, ChecksEachPageAsOnePageIsChecked)
{
    PageBatch batch;
    batch.pages = QStringList{path("index.shtml"), path("old.html"), path("gone.html"), path("open.html")};
    batch.openTexts.insert(path("open.html"), Head + "<p>typed</span>\n" + Tail);
    QList<QByteArray> blocks;
    ASSERT_TRUE(RunPageBatch(PageBatchInput(batch), PageBatchArguments(batch).mid(1),
                             [&blocks](const QByteArray &block) { blocks << block; }));
    ASSERT_EQ(blocks.size(), 4); // one a page, each as it is done
    EXPECT_EQ(blocks[0].toStdString(), ("page\t0\ninclude\t" + path("inc/menu.html").toUtf8() + "\n2\t11\tE\t" +
                                        path("inc/menu.html").toUtf8() + "\timage not found: /logo.png\nend\n")
                                           .toStdString());
    EXPECT_EQ(blocks[1].toStdString(), "page\t1\n5\t10\tE\t\tlinked id not found: open.html#gone\nend\n");
    EXPECT_EQ(blocks[2].toStdString(), "page\t2\nend\n"); // gone: nothing to say
    EXPECT_EQ(blocks[3].toStdString(), "page\t3\n4\t9\tW\t\tdiscarding unexpected </span>\nend\n");

    // Server pages unprocessed: the page alone, whose </div> closes nothing.
    batch.serverPages = false;
    batch.pages = QStringList{path("index.shtml")};
    blocks.clear();
    ASSERT_TRUE(RunPageBatch(PageBatchInput(batch), PageBatchArguments(batch).mid(1),
                             [&blocks](const QByteArray &block) { blocks << block; }));
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toStdString(), "page\t0\n5\t1\tW\t\tdiscarding unexpected </div>\nend\n");

    EXPECT_FALSE(RunPageBatch("not a batch", {}, [](const QByteArray &) {}));
}

TEST(PageBatchReader, TakesTheBlocksHoweverTheOutputIsCut)
{
    const QByteArray output = "page\t0\ninclude\t/s/inc/a b.html\n3\t1\tW\t/s/inc/a b.html\tmissing </p>\nend\n"
                              "page\t1\nend\n"
                              "page\t2\n1\t2\tE\t\timage not found: x.png\nend\n";
    for (qsizetype cut : {qsizetype(1), qsizetype(7), output.size()}) {
        PageBatchReader reader;
        QList<PageBatchResult> results;
        for (qsizetype i = 0; i < output.size(); i += cut)
            results += reader.read(output.mid(i, cut));
        ASSERT_EQ(results.size(), 3) << "cut " << cut;
        EXPECT_EQ(results[0].index, 0);
        EXPECT_EQ(results[0].included, QStringList{QStringLiteral("/s/inc/a b.html")});
        EXPECT_EQ(ProblemsText(results[0].problems), "3\t1\tW\t/s/inc/a b.html\tmissing </p>\n");
        EXPECT_EQ(results[1].index, 1);
        EXPECT_TRUE(results[1].problems.isEmpty());
        EXPECT_EQ(ProblemsText(results[2].problems), "1\t2\tE\t\timage not found: x.png\n");
    }
}
