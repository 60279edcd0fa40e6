// SPDX-License-Identifier: GPL-3.0-or-later
// A previewed page may come from a download: nothing it names loads a hidden file or one outside
// its site, whether a frame, a script or a style sheet names it, by a relative, an absolute or a
// file: address; what its site holds loads as before. Measured from the page's own report.
#include "support/CaseNames.h"
#include "support/LoopbackServer.h"
#include "support/PageScript.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "editor/preview/frmBrowser.h"

#include <QWebEngineView>

namespace
{
class PreviewTrust : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        mainWindow();
    }
    // Writes a file below the home folder (this test process's own).
    static QString inHome(const QString &path, const QByteArray &bytes)
    {
        const QString full = QDir::homePath() + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << full.toStdString();
        return full;
    }
    static QString answer(QWebEnginePage *page, const QString &script)
    {
        const auto value = RunScript(page, script, 2000);
        return value ? value->toString() : QStringLiteral("(no answer)");
    }
};
} // namespace

TEST_F(PreviewTrust, APageLoadsNothingHiddenNorOutsideItsSite)
{
    const QString home = QDir::homePath();
    inHome(QStringLiteral(".secret/frame.html"), "<script>parent.postMessage('hidden frame','*')</script>");
    inHome(QStringLiteral(".secret/style.css"), "body { color: rgb(1, 2, 3); }");
    inHome(QStringLiteral(".env.js"), "window.leaked = (window.leaked || '') + 'hidden script ';");
    inHome(QStringLiteral("Documents/private.js"), "window.leaked = (window.leaked || '') + 'private script ';");
    inHome(QStringLiteral("Documents/frame.html"), "<script>parent.postMessage('private frame','*')</script>");
    inHome(QStringLiteral("site/index.html"), "<p>index</p>");
    inHome(QStringLiteral("site/js/ok.js"), "window.ok = 'site';");
    inHome(QStringLiteral("site/frame.html"), "<script>parent.postMessage('site frame','*')</script>");
    const QByteArray h = home.toUtf8();
    const QString page = inHome(
        QStringLiteral("site/page.html"),
        "<!DOCTYPE html>\n<html><head>\n"
        "<script>window.framed = []; addEventListener('message', function (e) { framed.push(e.data); });</script>\n"
        "<link rel=\"stylesheet\" href=\"../.secret/style.css\">\n"
        "<link rel=\"stylesheet\" href=\"" +
            h +
            "/.secret/style.css\">\n"
            "<link rel=\"stylesheet\" href=\"file://" +
            h +
            "/.secret/style.css\">\n"
            "<script src=\"" +
            h +
            "/.env.js\"></script>\n<script src=\"../.env.js\"></script>\n"
            "<script src=\"file://" +
            h +
            "/.env.js\"></script>\n"
            "<script src=\"../Documents/private.js\"></script>\n<script src=\"" +
            h +
            "/Documents/private.js\"></script>\n"
            "<script src=\"/js/ok.js\"></script>\n</head><body>\n"
            "<iframe src=\"" +
            h +
            "/.secret/frame.html\"></iframe><iframe src=\"../.secret/frame.html\"></iframe>\n"
            "<iframe src=\"file://" +
            h +
            "/.secret/frame.html\"></iframe>\n"
            "<iframe src=\"../Documents/frame.html\"></iframe><iframe src=\"frame.html\"></iframe>\n</body></html>\n");
    OpenDocument(*program, page);
    QWebEnginePage *shown = active()->browser->page();
    // The page has loaded with what its own site gives it, its frames included.
    ASSERT_TRUE(Within(30000,
                       [&] {
                           return answer(shown,
                                         QStringLiteral(
                                             "document.readyState + ' ' + window.ok + ' ' + window.framed.join()")) ==
                                  QStringLiteral("complete site site frame");
                       }))
        << answer(shown, QStringLiteral("document.readyState + ' ' + window.ok + ' ' + window.framed.join()"))
               .toStdString();
    EXPECT_EQ(answer(shown, QStringLiteral("String(window.leaked)")), QStringLiteral("undefined"));
    EXPECT_EQ(answer(shown, QStringLiteral("getComputedStyle(document.body).color")), QStringLiteral("rgb(0, 0, 0)"));
    EXPECT_EQ(answer(shown, QStringLiteral("window.framed.join()")), QStringLiteral("site frame"));
}

namespace
{
struct AddressCase {
    const char *name;
    QString page;    // below the home folder
    QString shownAt; // the path of the address the page reads as its own
    bool viewPage;   // opened with View Page rather than previewed
};

class PageAddress : public PreviewTrust, public ::testing::WithParamInterface<AddressCase>
{
};
} // namespace

// What a page can read of where it is (its address, its document's, its base, a frame's referrer)
// and what it sends to a web server (the addresses it names, the Referer of its requests) holds no
// path of the disk: only where the page stands inside its site.
TEST_P(PageAddress, NamesNoFolderOfTheDisk)
{
    const AddressCase &row = GetParam();
    LoopbackServer listener;
    listener.serve(QStringLiteral("/image.png"), "image/png", QByteArray());
    const QByteArray to = listener.url(QString()).toUtf8();
    inHome(QStringLiteral("site/index.html"), "<p>index</p>");
    const QByteArray tell =
        "<script>var seen = [location.href, document.URL, document.baseURI, document.referrer].join(' ');\n"
        "window.seen = seen; new Image().src = '" +
        to + "/' + WHO + '?' + encodeURIComponent(seen);\n</script>\n";
    const QString folder = QFileInfo(QDir::homePath() + QLatin1Char('/') + row.page).path();
    inHome(QFileInfo(row.page).path() + QStringLiteral("/frame.html"),
           "<!DOCTYPE html><script>var WHO = 'frame';</script>" + tell);
    const QString page = inHome(row.page, "<!DOCTYPE html>\n<html><body>\n<img src=\"" + to +
                                              "/image.png\">\n<script>var WHO = 'page';</script>\n" + tell +
                                              "<iframe src=\"frame.html\"></iframe>\n"
                                              "<script>fetch('" +
                                              to + "/fetched', {mode: 'no-cors'});</script>\n</body></html>\n");
    OpenDocument(*program, page);
    auto heard = [&] {
        for (const char *path : {"/image.png", "/page?", "/frame?", "/fetched"})
            if (std::none_of(listener.requested.cbegin(), listener.requested.cend(),
                             [&](const QString &r) { return r.startsWith(QLatin1String(path)); }))
                return false;
        return true;
    };
    QString seen;
    auto look = [&](QWebEnginePage *shown) {
        EXPECT_TRUE(Within(30000, heard)) << listener.requested.join(QLatin1Char(' ')).toStdString();
        seen = answer(shown, QStringLiteral("window.seen"));
    };
    if (row.viewPage) {
        QTimer::singleShot(0, [&] {
            if (auto *window = qobject_cast<frmBrowser *>(program->viewPageWindow.data())) {
                look(window->browser->page());
                window->close();
            }
        });
        ViewPage(*program);
    } else {
        look(active()->browser->page());
    }
    ASSERT_TRUE(heard());

    // The page's own report: its address, by its path inside the site.
    const QString address = seen.section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(address.startsWith(QStringLiteral("tagsmith-preview://")) && address.endsWith(row.shownAt))
        << seen.toStdString();
    // Nothing of the disk's folders, plainly or as an address writes it, in what the page read or
    // in any request that reached the server.
    QList<QByteArray> said = listener.heads;
    said.append(seen.toUtf8());
    for (const QString &path : {QDir::homePath(), folder}) {
        for (const QByteArray &form :
             {path.toUtf8(), QUrl::toPercentEncoding(path, "/"), QUrl::toPercentEncoding(path)}) {
            for (const QByteArray &text : said)
                EXPECT_FALSE(text.contains(form)) << form.toStdString() << " in " << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageAddress,
                         ::testing::Values(AddressCase{"Previewed in a site", QStringLiteral("site/docs/page.html"),
                                                       QStringLiteral("/docs/page.html.tmp"), false},
                                           AddressCase{"Previewed without a root", QStringLiteral("page.html"),
                                                       QStringLiteral("/_/page.html.tmp"), false},
                                           AddressCase{"View Page in a site", QStringLiteral("site/docs/page.html"),
                                                       QStringLiteral("/docs/page.html"), true}),
                         [](const auto &info) { return CaseName(info.param.name); });
