// SPDX-License-Identifier: GPL-3.0-or-later
// A previewed page may come from a download: nothing it names loads a hidden file or one outside
// its site, whether a frame, a script or a style sheet names it, by a relative, an absolute or a
// file: address; what its site holds loads as before. Measured from the page's own report.
#include "support/PageScript.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"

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
