// SPDX-License-Identifier: GPL-3.0-or-later
// Check Site from the user's side: every page of a site checked in the helpers, the results by
// file (a broken link under its page, a missing include once under the file that names it, with
// the pages that include it, a link to an id no longer there), a row opening its file at the line,
// an unsaved window checked as typed, nothing outside the site, a helper that crashes, and Stop.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "app/SiteCheckPanel.h"
#include "documents/SiteCommands.h"
#include "editor/problems/ProblemList.h"
#include "editor/problems/SiteCheckRun.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeWidget>

namespace
{
const QByteArray Head = "<!DOCTYPE html>\r\n<html><head><title>t</title></head>\r\n<body>\r\n";
const QByteArray Tail = "</body></html>\r\n";

class SiteCheck : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        program->checkerProgram = QStringLiteral(TAGSMITH_BINARY);
        withoutPreview();
        mainWindow();
        site = dir.filePath(QStringLiteral("site"));
        for (const char *folder : {"site/inc", "site/shop", "site/news", "elsewhere"})
            QDir().mkpath(dir.filePath(QLatin1String(folder)));
        // The menu leaves the <ul> open for the pages to close, and names an include that is gone.
        writeFile(QStringLiteral("site/inc/menu.html"),
                  "<ul class=\"menu\">\n<li><a href=\"/index.shtml\">Home</a></li>\n");
        writeFile(QStringLiteral("site/inc/footer.shtml"), "<p>Open daily</p>\n<!--#include file=\"hours.html\" -->\n");
        writeFile(QStringLiteral("site/index.shtml"),
                  Head +
                      "<!--#include virtual=\"/inc/menu.html\" -->\r\n</ul>\r\n<a href=\"offers.html\">Offers</a>\r\n"
                      "<!--#include virtual=\"/inc/footer.shtml\" -->\r\n" +
                      Tail);
        writeFile(QStringLiteral("site/shop/bread.shtml"),
                  Head +
                      "<!--#include virtual=\"/inc/menu.html\" -->\r\n</ul>\r\n"
                      "<!--#include virtual=\"/inc/footer.shtml\" -->\r\n" +
                      Tail);
        writeFile(QStringLiteral("site/shop/cakes.html"),
                  Head +
                      "<h2 id=\"tarts\">Tarts</h2>\r\n<a href=\"#tarts\">Tarts</a> <a href=\"../about.html#history\">"
                      "Our story</a>\r\n" +
                      Tail);
        writeFile(QStringLiteral("site/about.html"), Head + "<h2 id=\"story\">Our story</h2>\r\n" + Tail);
        ASSERT_TRUE(OpenSite(*program, site));
        real = QFileInfo(site).canonicalFilePath();
        panel = mainWindow().siteCheck();
    }
    // Runs the Tools menu's Check Site to its end: each file (relative to the site) -> its rows,
    // the pages under a row indented.
    QMap<QString, QStringList> checked()
    {
        QSignalSpy done(panel, &SiteCheckPanel::checkFinished);
        mainWindow().findChild<QAction *>(QStringLiteral("mnuToolsCheckSite"))->trigger();
        EXPECT_TRUE(Within(60000, [&] { return done.count() > 0; }));
        QMap<QString, QStringList> results;
        for (int i = 0; i < panel->tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *file = panel->tree()->topLevelItem(i);
            QStringList rows;
            for (int j = 0; j < file->childCount(); ++j) {
                rows << file->child(j)->text(0);
                for (int k = 0; k < file->child(j)->childCount(); ++k)
                    rows << QStringLiteral("  ") + file->child(j)->child(k)->text(0);
            }
            const QString path = file->data(0, Qt::UserRole + 1).toString();
            results.insert(path.isEmpty() ? file->text(0) : QDir(real).relativeFilePath(path), rows);
        }
        return results;
    }

    QString site, real;
    SiteCheckPanel *panel = nullptr;
};
} // namespace

TEST_F(SiteCheck, ListsEachProblemOnceUnderTheFileItLiesIn)
{
    const QMap<QString, QStringList> results = checked();
    const QMap<QString, QStringList> expected{
        {QStringLiteral("index.shtml"), {QStringLiteral("6: linked page not found: offers.html")}},
        {QStringLiteral("inc/footer.shtml"),
         {QStringLiteral("2: include not found: hours.html (included by 2 pages)"), QStringLiteral("  index.shtml"),
          QStringLiteral("  shop/bread.shtml")}},
        {QStringLiteral("shop/cakes.html"), {QStringLiteral("5: linked id not found: ../about.html#history")}},
    };
    EXPECT_EQ(results, expected);
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Checked 6 pages: 3 problems in 3 files"));
    EXPECT_EQ(panel->progress()->value(), 6);
    EXPECT_FALSE(panel->running());

    // The include's row opens the file that names it, at the directive's line.
    QTreeWidgetItem *footer = panel->tree()->topLevelItem(0)->child(0);
    ASSERT_TRUE(footer->text(0).startsWith(QLatin1String("2: include not found")));
    panel->tree()->setCurrentItem(footer);
    Q_EMIT panel->tree()->itemActivated(footer, 0);
    frmNotePad *opened = active();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(QFileInfo(opened->caption()).canonicalFilePath(), real + QStringLiteral("/inc/footer.shtml"));
    EXPECT_EQ(opened->Text1->caretLine(), 1);

    // An open window's unsaved text is what is checked: the id typed into the page is there now.
    frmNotePad *about = mainWindow().openFile(site + QStringLiteral("/about.html"));
    ASSERT_NE(about, nullptr);
    about->Text1->setSelStart(int(about->Text1->allText().indexOf(QLatin1String("<h2"))));
    about->Text1->replaceSelection(QStringLiteral("<p id=\"history\"></p>\r\n"));
    const QMap<QString, QStringList> typed = checked();
    EXPECT_FALSE(typed.contains(QStringLiteral("shop/cakes.html"))) << typed.keys().join(' ').toStdString();
}

TEST_F(SiteCheck, NothingOutsideTheSiteIsChecked)
{
    // A link to a folder of broken pages outside the site, and a link back up the site (a loop).
    writeFile(QStringLiteral("elsewhere/broken.html"), Head + "<img src=\"gone.png\" alt=\"\">\r\n" + Tail);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), site + QStringLiteral("/outside")));
    ASSERT_TRUE(QFile::link(site, site + QStringLiteral("/shop/loop")));
    const QMap<QString, QStringList> results = checked();
    EXPECT_EQ(results.keys(), QStringList({"Not checked: 1 link out of the folder.", "inc/footer.shtml", "index.shtml",
                                           "shop/cakes.html"}));
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Checked 6 pages: 3 problems in 3 files"));
}

TEST_F(SiteCheck, APageWhoseHelperCrashesIsListedAsNotChecked)
{
    const QString crashing = writeFile(QStringLiteral("crash.sh"), "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(crashing, QFile::ReadOwner | QFile::ExeOwner);
    program->checkerProgram = crashing;
    const QMap<QString, QStringList> results = checked();
    EXPECT_EQ(results.size(), 6); // every page, each helper given the pages the one before left
    for (auto it = results.constBegin(); it != results.constEnd(); ++it)
        EXPECT_EQ(it.value(), QStringList{ProblemList::StoppedCheck}) << it.key().toStdString();
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Checked 6 pages: 6 problems in 6 files"));
}

TEST_F(SiteCheck, StopEndsTheHelpers)
{
    for (int i = 0; i < 3000; ++i)
        writeFile(QStringLiteral("site/news/day%1.html").arg(i), Head + "<p>Fresh today</p>\r\n" + Tail);
    QSignalSpy done(panel, &SiteCheckPanel::checkFinished);
    ASSERT_TRUE(panel->check(site));
    // Stopped as the first page's results come, with the other helpers busy.
    auto *run = panel->findChild<SiteCheckRun *>();
    ASSERT_NE(run, nullptr);
    QObject::connect(run, &SiteCheckRun::pageChecked, panel, [this] { panel->stop(); });
    ASSERT_TRUE(Within(60000, [&] { return done.count() > 0; }));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(panel->running());
    EXPECT_EQ(panel->report().pagesChecked(), 1);
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Checked 1 of 3006 pages: 0 problems in 0 files, stopped"));
}
