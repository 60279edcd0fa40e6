// SPDX-License-Identifier: GPL-3.0-or-later
// Sites as the user meets them: a folder opened as a site (refused when it holds more than a site)
// and remembered, its panel opening, renaming and deleting files, the bar that offers a page's
// site, Go to File, and View Page loading a page's files from the site's root as the preview does.
#include "support/LoopbackServer.h"
#include "support/PageScript.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "app/SitePanel.h"
#include "core/state/SiteList.h"
#include "documents/DocumentCommands.h"
#include "documents/SiteCommands.h"
#include "editor/SiteLinks.h"
#include "editor/preview/SiteNotice.h"
#include "editor/preview/frmBrowser.h"

#include <QAbstractItemModel>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QWebEngineView>

namespace
{
class Site : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        root = dir.filePath(QStringLiteral("site"));
        for (const char *file : {"site/index.shtml", "site/css/site.css", "site/inc/header.html", "site/blog/post.html",
                                 "site/.hidden", "site/blog/post.html.tmp"})
            write(QLatin1String(file), "");
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        return writeFile(name, bytes);
    }
    // The names the panel shows below a folder, once it has read the folder.
    QStringList shownIn(const QString &folder)
    {
        SitePanel *panel = mainWindow().sitePanel();
        QStringList names;
        Within(10000, [&] {
            const QModelIndex parent = panel->indexOf(folder);
            const QAbstractItemModel *model = panel->tree()->model();
            if (model->canFetchMore(parent))
                const_cast<QAbstractItemModel *>(model)->fetchMore(parent);
            names.clear();
            for (int row = 0; row < model->rowCount(parent); ++row)
                names << model->index(row, 0, parent).data().toString();
            return !names.isEmpty();
        });
        names.sort();
        return names;
    }
    static QString answer(QWebEnginePage *page, const QString &script)
    {
        const auto value = RunScript(page, script, 2000);
        return value ? value->toString() : QStringLiteral("(no answer)");
    }

    QString root;
};
} // namespace

TEST_F(Site, OpenedShownAndRememberedOrRefusedPlainly)
{
    mainWindow();
    EXPECT_FALSE(OpenSite(*program, QDir::homePath()));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
              QDir::homePath() + QStringLiteral(" holds much more than one site's files and "
                                                "cannot be a site. Choose the folder "
                                                "that holds the site's pages."));
    EXPECT_TRUE(program->openSites.isEmpty());

    // File > Open Site... with the folder chosen in its dialog.
    prompts.files.append(root);
    ShowOpenSiteDialog(*program);
    SitePanel *panel = mainWindow().sitePanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->site(), root);
    EXPECT_EQ(SiteList(*store).openSites(), QStringList({root}));
    // Hidden files and the program's own preview files are left out; a file of the same ending that
    // is no preview file stays.
    write(QStringLiteral("site/blog/post.html.tmp"), "<!-- not a preview file -->");
    EXPECT_EQ(shownIn(root), QStringList({"blog", "css", "inc", "index.shtml"}));

    // An open document is marked, with "*" once modified.
    frmNotePad *post = mainWindow().openFile(dir.filePath(QStringLiteral("site/blog/post.html")));
    ASSERT_NE(post, nullptr);
    post->Text1->replaceSelection(QStringLiteral("x"));
    processEvents();
    EXPECT_TRUE(shownIn(dir.filePath(QStringLiteral("site/blog"))).contains(QStringLiteral("post.html *")));

    // The next start has it open again; Close Site forgets it, Recent Sites keeps it.
    Program next(*store, prompts);
    LoadOpenSites(next);
    EXPECT_EQ(next.openSites, QStringList({root}));
    CloseSite(*program, root);
    EXPECT_TRUE(program->openSites.isEmpty());
    EXPECT_TRUE(SiteList(*store).openSites().isEmpty());
    EXPECT_EQ(SiteList(*store).recentSites(), QStringList({root}));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(Site, ThePanelShowsTheActivePagesSite)
{
    withoutPreview();
    mainWindow();
    const QString other = dir.filePath(QStringLiteral("other"));
    const QString page = write(QStringLiteral("other/page.html"), "");
    ASSERT_TRUE(OpenSite(*program, root));
    ASSERT_TRUE(OpenSite(*program, other));
    SitePanel *panel = mainWindow().sitePanel();
    EXPECT_EQ(panel->site(), other); // the site just opened
    mainWindow().openFile(dir.filePath(QStringLiteral("site/blog/post.html")));
    EXPECT_EQ(panel->site(), root);
    mainWindow().openFile(page);
    EXPECT_EQ(panel->site(), other);
    // Closed by the user, the panel stays closed while it follows.
    panel->close();
    mainWindow().openFile(dir.filePath(QStringLiteral("site/index.shtml")));
    EXPECT_EQ(panel->site(), root);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(Site, ThePanelRenamesAndDeletesToTheTrash)
{
    withoutPreview();
    mainWindow();
    ASSERT_TRUE(OpenSite(*program, root));
    SitePanel *panel = mainWindow().sitePanel();
    const QString old = dir.filePath(QStringLiteral("site/blog/post.html"));
    frmNotePad *post = mainWindow().openFile(old);
    ASSERT_NE(post, nullptr);
    ASSERT_FALSE(shownIn(dir.filePath(QStringLiteral("site/blog"))).isEmpty());

    // Renaming in the tree renames the file, and its open window follows it.
    QAbstractItemModel *model = panel->tree()->model();
    QSignalSpy ended(panel, &SitePanel::moveEnded);
    model->setData(panel->indexOf(old), QStringLiteral("first.html"), Qt::EditRole);
    ASSERT_TRUE(Within(10000, [&] { return !ended.isEmpty(); }));
    const QString renamed = dir.filePath(QStringLiteral("site/blog/first.html"));
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(post->caption(), renamed);

    // A rename typed in the tree and ended with Enter renames, and opens nothing.
    const QString css = dir.filePath(QStringLiteral("site/css/site.css"));
    ASSERT_FALSE(shownIn(dir.filePath(QStringLiteral("site/css"))).isEmpty());
    panel->tree()->setFocus();
    panel->tree()->setCurrentIndex(panel->indexOf(css));
    panel->tree()->edit(panel->indexOf(css));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("main.css"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(Within(10000, [&] { return ended.size() == 2; }));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("site/css/main.css"))));
    EXPECT_EQ(editors().size(), 1);
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("site/css/main.css")), css));

    // Delete asks, naming the file; No keeps it, Yes moves it to the trash.
    prompts.answers = {Answer::No};
    EXPECT_FALSE(DeleteToTrash(*program, dir.filePath(QStringLiteral("site/css/site.css"))));
    EXPECT_EQ(prompts.messages().last().text, QStringLiteral("Move [") +
                                                  dir.filePath(QStringLiteral("site/css/site.css")) +
                                                  QStringLiteral("] to the trash?"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("site/css/site.css"))));
    prompts.answers = {Answer::Yes};
    const bool trashed = DeleteToTrash(*program, dir.filePath(QStringLiteral("site/css/site.css")));
    if (!trashed)
        GTEST_SKIP() << "no trash on this file system: " << prompts.messages().last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("site/css/site.css"))));

    // An open document with unsaved changes asks a second time.
    post->Text1->replaceSelection(QStringLiteral("unsaved"));
    processEvents();
    prompts.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(DeleteToTrash(*program, renamed));
    EXPECT_EQ(prompts.messages().last().text,
              QStringLiteral("[") + renamed +
                  QStringLiteral("] has unsaved changes. Move it to the trash all the same?"));
    EXPECT_TRUE(QFileInfo::exists(renamed));
}

TEST_F(Site, GoToFileOpensWhatAnAddressNames)
{
    withoutPreview();
    mainWindow();
    ASSERT_TRUE(OpenSite(*program, root));
    write(QStringLiteral("site/inc/header.html"), "<header>top</header>");
    const QString page = write(QStringLiteral("site/blog/page.shtml"),
                               "<!--#include virtual=\"/inc/header.html\" -->\r\n<a href=\"../missing.html\">x</a>\r\n"
                               "<a href=\"../../../../etc/passwd\">y</a>");
    frmNotePad *w = mainWindow().openFile(page);
    ASSERT_NE(w, nullptr);
    w->Text1->setSelStart(25);
    GoToFile(*program);
    frmNotePad *header = active();
    ASSERT_NE(header, w);
    EXPECT_EQ(header->caption(), dir.filePath(QStringLiteral("site/inc/header.html")));
    EXPECT_EQ(header->Text1->selStart(), 0);

    mainWindow().activateEditor(w);
    w->Text1->setSelStart(int(w->Text1->allText().indexOf(QLatin1String("missing"))));
    GoToFile(*program);
    EXPECT_EQ(prompts.messages().last().text, QStringLiteral("The file [") +
                                                  dir.filePath(QStringLiteral("site/missing.html")) +
                                                  QStringLiteral("] does not exist."));
    w->Text1->setSelStart(int(w->Text1->allText().indexOf(QLatin1String("passwd"))));
    GoToFile(*program);
    EXPECT_EQ(prompts.messages().last().text,
              QStringLiteral("[../../../../etc/passwd] names no file of this page's site."));
    EXPECT_EQ(active(), w);
}

TEST_F(Site, AFileDraggedFromThePanelIsWrittenAsItsAddress)
{
    withoutPreview();
    mainWindow();
    ASSERT_TRUE(OpenSite(*program, root));
    const QString image = write(QStringLiteral("site/img/logo.png"), "png");
    frmNotePad *w = mainWindow().openFile(write(QStringLiteral("site/blog/page.html"), ""));
    ASSERT_NE(w, nullptr);
    // What the panel's tree hands a drag: the file's address and its path in the panel's own form.
    SitePanel *panel = mainWindow().sitePanel();
    ASSERT_FALSE(shownIn(dir.filePath(QStringLiteral("site/img"))).isEmpty());
    std::unique_ptr<QMimeData> data(panel->tree()->model()->mimeData({panel->indexOf(image)}));
    ASSERT_TRUE(data && data->hasUrls());
    for (const bool ctrl : {false, true}) {
        // A drop goes where the drag entered.
        const Qt::KeyboardModifiers keys = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(w->Text1->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(w->Text1->viewport(), &drop);
    }
    // Both dropped at the text's start: the second stands before the first.
    EXPECT_EQ(w->Text1->allText(), QStringLiteral("<img src=\"../img/logo.png\">../img/logo.png"));
    EXPECT_EQ(editors().size(), 1); // the file was not opened
}

TEST_F(Site, ABarOffersTheFolderAPagesPathsPointToAndOpensIt)
{
    // A page below a folder with no marker of a server's tree: its root is its own folder, and its
    // "/inc/header.html" lies in the folder above.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    write(QStringLiteral("plain/inc/header.html"), "<p id=\"h\">header</p>");
    const QString page = write(QStringLiteral("plain/blog/page.shtml"),
                               "<!DOCTYPE html><!--#include virtual=\"/inc/header.html\" --><p>page</p>");
    mainWindow();
    OpenDocument(*program, page);
    frmNotePad *w = active();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(firstPreviewCame(w));
    SiteNotice *bar = w->siteNotice();
    ASSERT_TRUE(Within(10000, [&] { return bar->isVisible(); }));
    EXPECT_EQ(Child<QLabel>(bar, QStringLiteral("lblSite"))->text(),
              QStringLiteral("This page's /inc/header.html is in ") + QDir::toNativeSeparators(plain) +
                  QStringLiteral(". Open that folder as the site?"));
    Child<QPushButton>(bar, QStringLiteral("cmdOpenSite"))->click();
    EXPECT_EQ(program->openSites, QStringList({plain}));
    EXPECT_FALSE(bar->isVisible());
    // The preview now takes the header from the site's root.
    EXPECT_TRUE(Within(20000, [&] {
        return answer(w->browser->page(), QStringLiteral("String(document.getElementById('h') && "
                                                         "document.getElementById('h').textContent)")) ==
               QStringLiteral("header");
    }));
}

TEST_F(Site, ViewPageLoadsTheSitesFilesAsThePreviewDoes)
{
    mainWindow();
    LoopbackServer web;
    web.serve(QStringLiteral("/web.js"), "text/javascript", "window.web = 'reached';");
    write(QStringLiteral("site/css/site.css"), "body { color: rgb(0, 128, 0); }");
    write(QStringLiteral("site/inc/header.html"), "<p id=\"top\">Site header</p>");
    ASSERT_TRUE(OpenSite(*program, root));
    // Root-relative style sheets and web scripts, for a plain page, a server-parsed one and a JSP.
    const QByteArray head = "<!DOCTYPE html>\n<html><head><link rel=\"stylesheet\" href=\"/css/site.css\">"
                            "<script src=\"" +
                            web.url(QStringLiteral("/web.js")).toUtf8() + "\"></script></head>\n";
    const struct {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"site/shop/cart.shtml", "<body><!--#include virtual=\"/inc/header.html\" --></body></html>\n"},
        {"site/shop/cart.jsp", "<body><jsp:include page=\"/inc/header.html\"/></body></html>\n"},
        {"site/shop/plain.html", "<body><p id=\"top\">plain</p></body></html>\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program->ViewPageURL = QUrl::fromLocalFile(write(QLatin1String(c.name), head + c.body)).toString();
        QPointer<frmBrowser> view = new frmBrowser(*program);
        view->show();
        QWebEnginePage *shown = view->browser->page();
        const QString probe = QStringLiteral("document.getElementById('top') && window.web ? "
                                             "getComputedStyle(document.body).color + ' ' + window.web : ''");
        EXPECT_TRUE(Within(20000, [&] { return answer(shown, probe) == QStringLiteral("rgb(0, 128, 0) reached"); }))
            << answer(shown, QStringLiteral("getComputedStyle(document.body).color + ' ' + window.web + ' ' + "
                                            "location.href"))
                   .toStdString();
        view->close();
        delete view.data();
    }
}
