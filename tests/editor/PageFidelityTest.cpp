// SPDX-License-Identifier: GPL-3.0-or-later
// The preview and the View Page window render a page as a browser renders the saved file opened
// from its folder: the mode its DOCTYPE asks for, relative addresses against the document's folder
// unless the page has its own <base>, web resources loaded; and its scripts still cannot read local
// files. Every answer is read from the engine.
#include "support/LoopbackServer.h"
#include "support/PageScript.h"
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/preview/frmBrowser.h"

#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWebEngineView>

namespace
{
// Selects where a page is shown. Tests written with TEST_P run once for each value, and show()
// branches on it, so the same expectations hold for the preview inside an editor window and for
// the separate View Page window. A test goes from show(), which writes the page and waits for the
// load, to answerOf(), which asks the engine.
enum class Where { Preview, ViewPage };

class PageFidelity : public ProgramFixture, public ::testing::WithParamInterface<Where>
{
protected:
    // Puts the picture and the text file in the folder where show() later writes page.html, so
    // plain relative names reach them. The picture is 3 pixels wide because naturalWidth is 0
    // until an image has loaded: an answer of 3 proves that this picture arrived.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        mainWindow();
        cancelNewPageDialogs();
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(dir.filePath(QStringLiteral("pic.png")), "PNG");
        // The encoded bytes are kept so that the loopback server can hand out the same picture.
        png = readFile(dir.filePath(QStringLiteral("pic.png")));
        writeFile(QStringLiteral("secret.txt"), "the secret");
    }
    // The View Page window was built on the program, so it goes before the base fixture's
    // teardown. In preview runs the pointer is null: close() needs the check, delete does not.
    void TearDown() override
    {
        if (viewPage)
            viewPage->close();
        delete viewPage.data();
        ProgramFixture::TearDown();
    }
    // The page shown as the test's parameter says, once the engine has loaded it.
    QWebEnginePage *show(const QByteArray &page)
    {
        // The name is the same on every call, so a second call in one test overwrites the first
        // page.
        const QString path = writeFile(QStringLiteral("page.html"), page);
        if (GetParam() == Where::Preview) {
            OpenDocument(*program, path);
            frmNotePad *w = active();
            QSignalSpy loaded(w->browser, &QWebEngineView::loadFinished);
            // A timeout is only recorded and the page is returned all the same, since ASSERT_TRUE
            // cannot be used in a function that returns a value. loadFinished also comes after a
            // failed load, so what was loaded is for the caller to check.
            EXPECT_TRUE(Within(15000, [&] { return !loaded.isEmpty(); })) << "the preview never loaded";
            return w->browser->page();
        }
        // The window is given only the program, so the address has to be set there before the
        // window is built.
        program->ViewPageURL = QUrl::fromLocalFile(path).toString();
        viewPage = new frmBrowser(*program);
        // Set up before show(), so that a load ending early is counted too.
        QSignalSpy loaded(viewPage->browser, &QWebEngineView::loadFinished);
        viewPage->show();
        EXPECT_TRUE(Within(15000, [&] { return !loaded.isEmpty(); })) << "View Page never loaded";
        return viewPage->browser->page();
    }
    // A script's answer, asked again until it is the expected one or the time is up.
    QString answerOf(QWebEnginePage *page, const QString &script, const QString &expected)
    {
        // The last answer is returned even when time runs out, so the caller's EXPECT_EQ prints
        // what the engine really said. That is why callers pass the expected text twice: once to
        // end the polling, once to compare.
        QString last;
        Within(10000, [&] {
            const auto value = RunScript(page, script);
            last = value ? value->toString() : QStringLiteral("(no answer)");
            return last == expected;
        });
        return last;
    }

    QByteArray png;
    QPointer<frmBrowser> viewPage;
};

// The name ends each test's full name, as in
// Pages/PageFidelity.PictureBesideTheDocumentLoads/Preview. GoogleTest wants such names unique and
// without spaces.
std::string WhereName(const ::testing::TestParamInfo<Where> &info)
{
    return info.param == Where::Preview ? "Preview" : "ViewPage";
}
} // namespace

TEST_P(PageFidelity, RenderingModeFollowsTheDoctype)
{
    QWebEnginePage *standards = show("<!DOCTYPE html>\n<html><body><p>x</p></body></html>\n");
    EXPECT_EQ(answerOf(standards, QStringLiteral("document.compatMode"), QStringLiteral("CSS1Compat")),
              QStringLiteral("CSS1Compat"));
    // The next show() writes the same page.html, so the first page is closed and pending events
    // are run before that.
    if (GetParam() == Where::Preview)
        active()->close();
    else
        viewPage->close();
    processEvents();
    QWebEnginePage *quirks = show("<html><body><p>x</p></body></html>\n");
    EXPECT_EQ(answerOf(quirks, QStringLiteral("document.compatMode"), QStringLiteral("BackCompat")),
              QStringLiteral("BackCompat"));
}

TEST_P(PageFidelity, RelativeAddressesResolveBesideTheFileUnlessThePageHasItsOwnBase)
{
    // The href property is resolved without fetching anything, so the host need not exist:
    // next.html against /sub/ gives /sub/next.html.
    QWebEnginePage *page = show("<!DOCTYPE html>\n<html><head><base href=\"https://example.invalid/sub/\"></head>"
                                "<body><a id=\"a\" href=\"next.html\">next</a></body></html>\n");
    EXPECT_EQ(answerOf(page, QStringLiteral("document.getElementById('a').href"),
                       QStringLiteral("https://example.invalid/sub/next.html")),
              QStringLiteral("https://example.invalid/sub/next.html"));
    // Still a single base element, so none was added to the page's own.
    EXPECT_EQ(answerOf(page, QStringLiteral("document.querySelectorAll('base').length"), QStringLiteral("1")),
              QStringLiteral("1"));
}

TEST_P(PageFidelity, PictureBesideTheDocumentLoads)
{
    QWebEnginePage *page = show("<!DOCTYPE html>\n<img id=\"i\" src=\"pic.png\">\n");
    EXPECT_EQ(answerOf(page, QStringLiteral("String(document.getElementById('i').naturalWidth)"), QStringLiteral("3")),
              QStringLiteral("3"));
}

TEST_P(PageFidelity, PictureAndStyleSheetFromAWebServerAreRequestedAndApplied)
{
    LoopbackServer server;
    server.serve(QStringLiteral("/pic.png"), "image/png", png);
    // Default text is black, rgb(0, 0, 0), so this colour can only come from the style sheet.
    server.serve(QStringLiteral("/style.css"), "text/css", "#p { color: rgb(1, 2, 3); }");
    QWebEnginePage *page =
        show("<!DOCTYPE html>\n<link rel=\"stylesheet\" href=\"" + server.url("/style.css").toUtf8() +
             "\"><p id=\"p\">x</p><img id=\"i\" src=\"" + server.url("/pic.png").toUtf8() + "\">\n");
    EXPECT_EQ(answerOf(page, QStringLiteral("getComputedStyle(document.getElementById('p')).color"),
                       QStringLiteral("rgb(1, 2, 3)")),
              QStringLiteral("rgb(1, 2, 3)"));
    EXPECT_EQ(answerOf(page, QStringLiteral("String(document.getElementById('i').naturalWidth)"), QStringLiteral("3")),
              QStringLiteral("3"));
    EXPECT_TRUE(server.requested.contains(QStringLiteral("/style.css")));
    EXPECT_TRUE(server.requested.contains(QStringLiteral("/pic.png")));
}

TEST_P(PageFidelity, ScriptsCannotReadLocalFiles)
{
    // The full file address, for the attempt that does not rely on how relative names resolve.
    const QByteArray secret = QUrl::fromLocalFile(dir.filePath(QStringLiteral("secret.txt"))).toEncoded();
    // Three attempts each leave their result in window.seen: the file's text if the read succeeds,
    // 'refused' if it fails. XMLHttpRequest may fail by throwing or through onerror, so both are
    // caught.
    QWebEnginePage *page = show("<!DOCTYPE html>\n<iframe id=\"f\" src=\"secret.txt\"></iframe><script>\n"
                                "window.seen = {};\n"
                                "fetch('secret.txt').then(r => r.text()).then(t => seen.fetch = t,"
                                " () => seen.fetch = 'refused');\n"
                                "fetch('" +
                                secret +
                                "').then(r => r.text()).then(t => seen.fetchFile = t,"
                                " () => seen.fetchFile = 'refused');\n"
                                "var x = new XMLHttpRequest(); x.onload = () => seen.xhr = x.responseText;"
                                " x.onerror = () => seen.xhr = 'refused';"
                                " try { x.open('GET', 'secret.txt'); x.send(); } catch (e) { seen.xhr = 'refused'; }\n"
                                "</script>\n");
    // Until an attempt settles its entry reads "undefined", which keeps answerOf() asking. Had a
    // read succeeded, the entry would be "the secret" and the comparison would fail.
    for (const char *key : {"fetch", "fetchFile", "xhr"})
        EXPECT_EQ(
            answerOf(page, QStringLiteral("String(window.seen.%1)").arg(QLatin1String(key)), QStringLiteral("refused")),
            QStringLiteral("refused"))
            << key;
    // A framed local file shows, but its contents are not the page's to read.
    EXPECT_EQ(
        answerOf(page,
                 QStringLiteral("(function(){try{var d=document.getElementById('f').contentDocument;"
                                "return d&&d.body?d.body.textContent:'unreadable';}catch(e){return 'unreadable';}})()"),
                 QStringLiteral("unreadable")),
        QStringLiteral("unreadable"));
}

// Five tests with two values make ten runs.
INSTANTIATE_TEST_SUITE_P(Pages, PageFidelity, ::testing::Values(Where::Preview, Where::ViewPage), WhereName);

namespace
{
using PreviewFidelity = PageFidelity;
} // namespace

// An untitled document's relative addresses resolve against the default folder, where it would
// be saved.
TEST_F(PreviewFidelity, UntitledPageResolvesAgainstTheDefaultFolder)
{
    // TEST_F supplies no parameter, so show(), which calls GetParam(), cannot be used here.
    NewDocument(*program);
    frmNotePad *w = active();
    w->Text1->replaceSelection(QStringLiteral("<!DOCTYPE html>\n<img id=\"i\" src=\"pic.png\">"));
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(Within(15000, [&] { return !updates.isEmpty(); }));
    EXPECT_EQ(answerOf(w->browser->page(), QStringLiteral("String(document.getElementById('i').naturalWidth)"),
                       QStringLiteral("3")),
              QStringLiteral("3"));
}

// A web server that accepts and never answers keeps the page loading; the editor goes on:
// keys reach the text box, updates come, and the window closes.
TEST_F(PreviewFidelity, ServerThatNeverAnswersNeverDelaysTheEditor)
{
    LoopbackServer server(true);
    OpenDocument(*program, writeFile(QStringLiteral("slow.html"), "<!DOCTYPE html>\n<p>x</p><img src=\"" +
                                                                      server.url("/slow.png").toUtf8() + "\">\n"));
    frmNotePad *w = active();
    // Typing starts only once the request has reached the server, so the page is certainly waiting
    // on it.
    ASSERT_TRUE(Within(15000, [&] { return server.requested.contains(QStringLiteral("/slow.png")); }))
        << "the picture was never asked for";
    // The caret goes to the end so that the endsWith check below holds.
    w->Text1->setSelStart(w->Text1->textLength());
    for (QChar c : QStringLiteral("abc")) {
        // The key code is 0; the character travels only in the event's text. sendEvent delivers at
        // once, so the text can be checked without waiting.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w->Text1, &press);
    }
    EXPECT_TRUE(w->Text1->allText().endsWith(QStringLiteral("abc")));
    // Created after the typing, so earlier updates do not count.
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    EXPECT_TRUE(Within(15000, [&] { return !updates.isEmpty(); })) << "no update while the server hangs";
    // Read now, because the window may no longer exist after close().
    const int slot = w->slot();
    w->closeApproved();
    w->close();
    processEvents();
    EXPECT_FALSE(program->documents.isOpen(slot));
}
