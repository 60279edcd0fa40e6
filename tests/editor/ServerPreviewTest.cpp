// SPDX-License-Identifier: GPL-3.0-or-later
// Server pages preview as their server would send them: a .shtml page with its includes, a JSP page
// without its code, View Page of both, paths from the site's root, and a preview that follows a file
// its page includes as that file is typed in another window. Every answer is read from the engine.
#include "support/PageScript.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/preview/PageChannel.h"
#include "editor/preview/frmBrowser.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>

namespace
{
class ServerPreview : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        mainWindow();
        QDir(dir.path()).mkpath(QStringLiteral("site/inc"));
        QDir(dir.path()).mkpath(QStringLiteral("site/pages"));
        QDir(dir.path()).mkpath(QStringLiteral("site/css"));
        writeFile(QStringLiteral("site/inc/header.html"), "<header id=\"top\">Site header</header>\n");
        writeFile(QStringLiteral("site/pages/footer.html"), "<footer id=\"bottom\">Site footer</footer>\n");
        writeFile(QStringLiteral("site/css/site.css"), "#main { color: rgb(0, 128, 0); }\n");
        // The site's index page marks its root.
        writeFile(QStringLiteral("site/index.html"), "<p>Home</p>\n");
    }
    void TearDown() override
    {
        if (viewPage)
            viewPage->close();
        delete viewPage.data();
        ProgramFixture::TearDown();
    }
    frmNotePad *open(const QString &name, const QByteArray &text)
    {
        OpenDocument(*program, writeFile(name, text));
        return active();
    }
    // What the script gives on the page, once it gives the expected answer.
    static bool gives(QWebEnginePage *page, const QString &script, const QString &expected, int ms = 20000)
    {
        return Within(ms, [&] {
            const auto answer = RunScript(page, script, 500);
            return answer && answer->toString() == expected;
        });
    }
    static QString textOf(const char *id)
    {
        return QStringLiteral("(function(){var e=document.getElementById('%1');return e?e.textContent:'';})()")
            .arg(QLatin1String(id));
    }

    QPointer<frmBrowser> viewPage;
};

const QByteArray ShtmlPage = "<!DOCTYPE html>\n<html><head><link rel=\"stylesheet\" href=\"/css/site.css\"></head>\n"
                             "<body><!--#include virtual=\"/inc/header.html\" -->\n"
                             "<p id=\"main\">Page text</p>\n<!--#include file=\"footer.html\" -->\n"
                             "<p id=\"name\"><!--#echo var=\"DOCUMENT_NAME\" --></p></body></html>\n";
} // namespace

// The header from the site's root and the footer beside the page are in the preview, the page's
// own variables are echoed, and a style sheet named from the site's root applies.
TEST_F(ServerPreview, IncludesAndRootPathsOfAnShtmlPage)
{
    frmNotePad *w = open(QStringLiteral("site/pages/index.shtml"), ShtmlPage);
    QWebEnginePage *page = w->browser->page();
    EXPECT_TRUE(gives(page, textOf("top"), QStringLiteral("Site header")));
    EXPECT_TRUE(gives(page, textOf("bottom"), QStringLiteral("Site footer")));
    EXPECT_TRUE(gives(page, textOf("name"), QStringLiteral("index.shtml")));
    EXPECT_TRUE(gives(page, QStringLiteral("getComputedStyle(document.getElementById('main')).color"),
                      QStringLiteral("rgb(0, 128, 0)")));
}

// With the option off, an include is the comment it is to a browser.
TEST_F(ServerPreview, OffShowsThePageAsItIs)
{
    store->StoreSetting(Key::Settings, Key::ServerPages, QStringLiteral("False"));
    frmNotePad *w = open(QStringLiteral("site/pages/index.shtml"), ShtmlPage);
    EXPECT_TRUE(gives(w->browser->page(), textOf("main"), QStringLiteral("Page text")));
    EXPECT_TRUE(gives(w->browser->page(), textOf("top"), QString(), 2000));
}

// A JSP page shows no code: directives, declarations and scriptlets vanish, an included fragment is
// in place, and an expression in the text stands as a marker showing it.
TEST_F(ServerPreview, JspPageShowsNoCode)
{
    writeFile(QStringLiteral("site/pages/menu.jspf"), "<nav id=\"menu\">Menu</nav>\n");
    frmNotePad *w = open(QStringLiteral("site/pages/shop.jsp"),
                         "<%@ page contentType=\"text/html; charset=UTF-8\" %>\n<!DOCTYPE html>\n<html><body>\n"
                         "<%! int count = 0; %>\n<%@ include file=\"menu.jspf\" %>\n"
                         "<p id=\"who\">Hello <%= user.getName() %></p>\n<% count++; %>\n</body></html>\n");
    QWebEnginePage *page = w->browser->page();
    EXPECT_TRUE(gives(page, textOf("menu"), QStringLiteral("Menu")));
    EXPECT_TRUE(gives(page,
                      QStringLiteral("document.body.innerText.indexOf('<%') < 0 && "
                                     "document.body.innerText.indexOf('count') < 0 ? 'clean' : 'code shows'"),
                      QStringLiteral("clean")))
        << RunScript(page, QStringLiteral("document.documentElement.outerHTML"))
               .value_or(QVariant())
               .toString()
               .toStdString();
    EXPECT_TRUE(gives(page,
                      QStringLiteral("(function(){var m=document.querySelector('#who [data-tagsmith-expr]');"
                                     "return m?m.textContent:'';})()"),
                      QStringLiteral("user.getName()")));
}

// An include typed into in another window changes the including preview before it is saved (the
// windows tiled, so that the including preview can be seen).
TEST_F(ServerPreview, IncludeTypedInAnotherWindowUpdatesThePreview)
{
    frmNotePad *page = open(QStringLiteral("site/pages/index.shtml"), ShtmlPage);
    ASSERT_TRUE(gives(page->browser->page(), textOf("bottom"), QStringLiteral("Site footer")));
    OpenDocument(*program, dir.filePath(QStringLiteral("site/pages/footer.html")));
    frmNotePad *footer = active();
    ASSERT_NE(footer, page);
    mdi->tile();
    footer->Text1->setSelStart(0);
    footer->Text1->setSelLength(footer->Text1->textLength());
    footer->Text1->replaceSelection(QStringLiteral("<footer id=\"bottom\">Typed footer</footer>\r\n"));
    EXPECT_TRUE(gives(page->browser->page(), textOf("bottom"), QStringLiteral("Typed footer")));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("site/pages/footer.html"))),
              QByteArray("<footer id=\"bottom\">Site footer</footer>\n"));
}

// A style sheet that a page (server page or not) loads, typed in another window before any save or
// written by another program, restyles the preview that uses it.
TEST_F(ServerPreview, StyleSheetChangedElsewhereRestylesThePreview)
{
    const QString colour = QStringLiteral("getComputedStyle(document.getElementById('main')).color");
    const QString sheet = dir.filePath(QStringLiteral("site/css/site.css"));
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed in another window" : "written by another program");
        writeFile(QStringLiteral("site/css/site.css"), "#main { color: rgb(0, 128, 0); }\n");
        frmNotePad *page =
            open(QStringLiteral("site/pages/plain.html"),
                 "<!DOCTYPE html>\n<html><head><link rel=\"stylesheet\" href=\"../css/site.css\"></head>\n"
                 "<body><p id=\"main\">Page text</p></body></html>\n");
        ASSERT_TRUE(gives(page->browser->page(), colour, QStringLiteral("rgb(0, 128, 0)")));
        // Once the window knows (and watches) what its page loaded.
        auto known = [&] {
            return Within(10000, [&] {
                return Child<QFileSystemWatcher>(page, QStringLiteral("usedFiles"))
                    ->files()
                    .contains(QFileInfo(sheet).canonicalFilePath());
            });
        };
        frmNotePad *css = nullptr;
        if (typed) {
            OpenDocument(*program, sheet);
            css = active();
            ASSERT_NE(css, page);
            mdi->tile();
            ASSERT_TRUE(known());
            css->Text1->setSelStart(0);
            css->Text1->setSelLength(css->Text1->textLength());
            css->Text1->replaceSelection(QStringLiteral("#main { color: rgb(200, 0, 0); }\r\n"));
        } else {
            ASSERT_TRUE(known());
            writeFile(QStringLiteral("site/css/site.css"), "#main { color: rgb(200, 0, 0); }\n");
        }
        EXPECT_TRUE(gives(page->browser->page(), colour, QStringLiteral("rgb(200, 0, 0)")));
        EXPECT_EQ(readFile(sheet).contains("200"), !typed);
        if (css) {
            css->closeApproved();
            css->close();
        }
        page->close();
        processEvents();
    }
}

// The images and fonts a page's styles name are among the files its preview watches, wherever the
// styles are written, resolved against the sheet that names them.
TEST_F(ServerPreview, FilesThePagesStylesNameAreWatched)
{
    writeFile(QStringLiteral("site/css/look.css"), "@media screen { h1 { background: url('../img/sheet.png'); } }\n"
                                                   "@font-face { font-family: x; src: url(fonts/x.woff); }\n");
    const QStringList named = {QStringLiteral("site/img/sheet.png"), QStringLiteral("site/css/fonts/x.woff"),
                               QStringLiteral("site/pages/element.png"), QStringLiteral("site/pages/my attribute.png"),
                               QStringLiteral("site/pages/old.gif")};
    for (const QString &file : named) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(file).path()));
        writeFile(file, "x");
    }
    frmNotePad *page = open(QStringLiteral("site/pages/styled.html"),
                            "<!DOCTYPE html>\n<html><head><link rel=\"stylesheet\" href=\"../css/look.css\">\n"
                            "<style>p { background-image: url(\"element.png\"); }</style></head>\n"
                            "<body background=\"old.gif\"><h1 style=\"background: url('my%20attribute.png')\">"
                            "Styled</h1><p>text</p></body></html>\n");
    for (const QString &file : named) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(Within(10000, [&] {
            return Child<QFileSystemWatcher>(page, QStringLiteral("usedFiles"))
                ->files()
                .contains(QFileInfo(dir.filePath(file)).canonicalFilePath());
        }));
    }
}

// View Page shows server pages as pages, processed as in the preview; never a blank window.
// A small server page whose includes add up to megabytes is given time as a page of megabytes:
// the time a page may stay silent follows the size of what the preview loads after processing.
TEST_F(ServerPreview, APageIsGivenTimeByTheSizeOfWhatItLoads)
{
    QByteArray page = "<!DOCTYPE html>\n<p id=\"first\">first</p>\n";
    for (int i = 0; i < 10; ++i) {
        writeFile(QStringLiteral("site/inc/part%1.html").arg(i), QByteArray(1900 * 1024, 'x') + "\n");
        page += "<!--#include virtual=\"/inc/part" + QByteArray::number(i) + ".html\" -->\n";
    }
    ASSERT_LT(page.size(), 1000);
    frmNotePad *w = open(QStringLiteral("site/pages/big.shtml"), page);
    EXPECT_TRUE(gives(w->browser->page(), textOf("first"), QStringLiteral("first"), 60000));
    const auto *deadline = w->findChild<QTimer *>(QStringLiteral("answerDeadline"));
    ASSERT_NE(deadline, nullptr);
    EXPECT_GE(deadline->interval(), PageChannel::AnswerTime + 18 * PageChannel::AnswerTimePerMegabyte);
}

TEST_F(ServerPreview, ViewPageShowsServerPages)
{
    const struct {
        const char *name;
        QByteArray text;
        const char *id;
        const char *expected;
    } cases[] = {
        {"site/pages/view.shtml", ShtmlPage, "top", "Site header"},
        {"site/pages/view.jsp", "<%@ page import=\"java.util.*\" %><!DOCTYPE html><p id=\"j\">JSP page</p>", "j",
         "JSP page"},
        {"site/pages/view.phtml", "<!DOCTYPE html><p id=\"p\">PHP page</p>", "p", "PHP page"},
        // Decoded as the preview decodes the document: UTF-8 without a declared charset, else the
        // legacy encoding.
        {"site/pages/utf8.html", "<!DOCTYPE html><p id=\"u\">caf\xC3\xA9</p>", "u", "caf\xC3\xA9"},
        {"site/pages/utf8.shtml", "<!DOCTYPE html><p id=\"s\">caf\xC3\xA9 <!--#echo var=\"DOCUMENT_NAME\" --></p>", "s",
         "caf\xC3\xA9 utf8.shtml"},
        {"site/pages/legacy.html", "<!DOCTYPE html><p id=\"l\">caf\xE9</p>", "l", "caf\xC3\xA9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program->ViewPageURL = QUrl::fromLocalFile(writeFile(QLatin1String(c.name), c.text)).toString();
        viewPage = new frmBrowser(*program);
        viewPage->show();
        EXPECT_TRUE(gives(viewPage->browser->page(), textOf(c.id), QString::fromUtf8(c.expected)));
        viewPage->close();
        delete viewPage.data();
    }
}
