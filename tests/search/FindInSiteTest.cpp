// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Site from the user's side: open documents searched as typed, closed files in their own
// encoding, results grouped by file and opened at the match, an invalid expression refused
// plainly, and Stop.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "documents/SiteCommands.h"
#include "search/FindInSite.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

namespace
{
// Builds a small site on disk, runs searches through the results panel and compares its tree with
// what each file should yield. SetUp() must open the site before it takes the panel, and the tests
// then share both through the fixture. A test passes a query() to find(), which waits for the
// search to end and flattens the tree into a map from relative path to rows. Tests that need to
// interrupt or refuse a search call the panel directly.
class FindInSite : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        withoutPreview();
        mainWindow();
        site = dir.filePath(QStringLiteral("site"));
        QDir().mkpath(site + QStringLiteral("/blog"));
        writeFile(QStringLiteral("site/index.html"), "<p>Welcome to the bakery</p>\r\n");
        writeFile(QStringLiteral("site/blog/old.html"), "<p>Caf\xe9 au lait</p>\n<p>bakery news</p>\n"); // windows-1252
        // The length is given because the bytes hold two NULs, where a plain C string would end.
        // The word after them would match if the file were searched as text.
        writeFile(QStringLiteral("site/blog/logo.png"), QByteArray("\x89PNG\0\0bakery", 12));
        open = writeFile(QStringLiteral("site/blog/open.html"), "nothing here yet\r\n");
        ASSERT_TRUE(OpenSite(*program, site));
        panel = mainWindow().findResults();
    }
    // Searches and waits for the end: file (relative to the site) -> "line: text" rows.
    QMap<QString, QStringList> find(const SiteSearchQuery &query)
    {
        // The spy is connected before the search starts, so an end that comes early is still
        // counted.
        QSignalSpy done(panel, &FindResultsPanel::searchFinished);
        EXPECT_TRUE(panel->search(site, query));
        EXPECT_TRUE(Within(20000, [&] { return done.count() > 0; }));
        QMap<QString, QStringList> results;
        for (int i = 0; i < panel->tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *file = panel->tree()->topLevelItem(i);
            const QString path = file->data(0, Qt::UserRole + 1).toString();
            QStringList rows;
            for (int j = 0; j < file->childCount(); ++j)
                rows << file->child(j)->text(0);
            // Notes at the top level carry no path, so their own text becomes the key. That is how
            // a test can look up "Not searched: 1 binary file." beside the file names.
            results.insert(path.isEmpty() ? file->text(0) : QDir(site).relativeFilePath(path), rows);
        }
        return results;
    }
    static SiteSearchQuery query(const QString &text, bool regex = false)
    {
        SiteSearchQuery q;
        q.text = text;
        q.regularExpression = regex;
        // PNG files are let through the filter on purpose, so that the logo is left out for being
        // binary and not for its name.
        q.patterns = FilterPatterns(DefaultSiteFilter() + QStringLiteral(" *.png"));
        return q;
    }

    QString site, open;
    FindResultsPanel *panel = nullptr;
};
} // namespace

TEST_F(FindInSite, SearchesUnsavedTextAndEachFileInItsEncoding)
{
    frmNotePad *w = mainWindow().openFile(open);
    ASSERT_NE(w, nullptr);
    // The word exists only in the editor, since the file on disk still reads "nothing here yet".
    w->Text1->replaceSelection(QStringLiteral("typed: bakery\r\n"));
    const QMap<QString, QStringList> results = find(query(QStringLiteral("bakery")));
    EXPECT_EQ(results.value(QStringLiteral("index.html")), QStringList({"1: <p>Welcome to the bakery</p>"}));
    EXPECT_EQ(results.value(QStringLiteral("blog/old.html")), QStringList({"2: <p>bakery news</p>"}));
    EXPECT_EQ(results.value(QStringLiteral("blog/open.html")), QStringList({"1: typed: bakery"}));
    EXPECT_FALSE(results.contains(QStringLiteral("blog/logo.png")));
    EXPECT_TRUE(results.contains(QStringLiteral("Not searched: 1 binary file.")));
    // The logo is not among the files searched: index.html, old.html and open.html make up the
    // three.
    EXPECT_EQ(panel->status()->text(), QStringLiteral("3 matches in 3 files (3 files searched)"));

    // The lower-case pattern must match "Café", and the é only matches if the single byte E9 was
    // decoded as windows-1252.
    const QMap<QString, QStringList> accented = find(query(QStringLiteral("caf\u00e9 au \\w+"), true));
    EXPECT_EQ(accented.value(QStringLiteral("blog/old.html")), QStringList({"1: <p>Caf\u00e9 au lait</p>"}));

    // Enter on a row opens the file and selects the match.
    QTreeWidgetItem *row = panel->tree()->topLevelItem(0)->child(0);
    // Only old.html matches the second query, so the first row of the first group is the café
    // line.
    panel->tree()->setCurrentItem(row);
    Q_EMIT panel->tree()->itemActivated(row, 0);
    frmNotePad *opened = active();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->caption(), site + QStringLiteral("/blog/old.html"));
    EXPECT_EQ(opened->Text1->selText(), QStringLiteral("Caf\u00e9 au lait"));
}

TEST_F(FindInSite, AnInvalidExpressionSearchesNothingAndStopEndsASearch)
{
    EXPECT_FALSE(panel->search(site, query(QStringLiteral("(unclosed"), true)));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(QLatin1String("The regular expression is not valid: ")));
    EXPECT_FALSE(panel->running());

    for (int i = 0; i < 3000; ++i)
        writeFile(QStringLiteral("site/blog/page%1.html").arg(i), "<p>bakery</p>\n");
    QSignalSpy done(panel, &FindResultsPanel::searchFinished);
    ASSERT_TRUE(panel->search(site, query(QStringLiteral("bakery"))));
    // Stopping right after the start leaves most of the pages unread. A stopped search must still
    // emit searchFinished, or the wait below would time out.
    panel->stop();
    ASSERT_TRUE(Within(20000, [&] { return done.count() > 0; }));
    EXPECT_TRUE(panel->status()->text().endsWith(QLatin1String(", stopped"))) << panel->status()->text().toStdString();
    // A search run to its end would list at least 3002 files: the 3000 pages, index.html and
    // old.html.
    EXPECT_LT(panel->tree()->topLevelItemCount(), 3000);
}
