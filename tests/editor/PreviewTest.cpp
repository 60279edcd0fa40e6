// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview, the Options dialog and View Page on real editor windows.
#include "support/PageScript.h"
#include "support/ProgramFixture.h"

#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "editor/preview/PreviewServer.h"
#include "editor/preview/frmBrowser.h"
#include "options/frmOptions.h"
#include "platform/Folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace
{
class Preview : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        mainWindow();
        cancelNewPageDialogs();
    }
    // Runs the event loop until the condition holds or the time is up.
    template <typename Condition> bool waitFor(Condition condition, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }
    frmNotePad *newDocument()
    {
        NewDocument(*program);
        return active();
    }
    // Opens a saved page of this name and text, without a preview of its own.
    bool openSavedPage(const QString &name, const QByteArray &text)
    {
        store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
        const QString path = dir.filePath(name);
        if (!WriteAll(path, text))
            return false;
        OpenDocument(*program, path);
        return active() && active()->caption() == path;
    }
    // A fresh editor window as File New makes it, before any event has been handled.
    frmNotePad *freshWindow()
    {
        const int slot = program->documents.AllocateDocumentSlot();
        frmNotePad *w = mdi->createEditor(slot);
        w->setTag(QString::number(slot));
        w->setCaption(QStringLiteral("Untitled:%1").arg(slot));
        w->showMaximized();
        return w;
    }
};
} // namespace

TEST_F(Preview, UpdateWritesHeaderAndTextThenNavigatesOnceAndReloadsAfter)
{
    frmNotePad *w = freshWindow();
    EXPECT_EQ(w->tmrUpdate->Tag, QStringLiteral("1"));
    EXPECT_EQ(w->tmrUpdate->interval(), 200);
    EXPECT_TRUE(w->tmrUpdate->isEnabled());
    w->Text1->replaceSelection(QStringLiteral("<title>Rendered</title><p id=\"p\">x</p>"));
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(waitFor([&] { return updates.size() == 1; }));
    EXPECT_TRUE(updates[0][0].toBool()); // navigated
    const QString file = Folders::tempFolder() + QStringLiteral("/temp1.htm.tmp");
    EXPECT_EQ(readFile(file), PreviewHeader(file).toLatin1() + "\r\n<title>Rendered</title><p id=\"p\">x</p>\r\n");
    EXPECT_EQ(w->tmrUpdate->Tag, QStringLiteral("0"));
    EXPECT_EQ(w->tmrUpdate->interval(), 2000);
    EXPECT_FALSE(w->tmrUpdate->isEnabled());
    // The engine rendered the page: its title comes from the markup, not the file name.
    ASSERT_TRUE(waitFor([&] { return w->browser->title() == QStringLiteral("Rendered"); }));

    // The browser shows the preview file, so the next update only reloads it.
    w->Text1->replaceSelection(QStringLiteral("<p>more</p>"));
    ASSERT_TRUE(waitFor([&] { return updates.size() == 2; }, 8000));
    EXPECT_FALSE(updates[1][0].toBool());
}

TEST_F(Preview, ChangesInsideOneCountGiveOneUpdate)
{
    // A window whose first update cannot have come before the spy listens: File New's page dialog
    // runs the event loop, and on a slow machine the 200 ms count can run out while it is up.
    frmNotePad *w = freshWindow();
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(waitFor([&] { return updates.size() == 1; }));
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    for (int i = 0; i < 10; ++i) {
        w->Text1->replaceSelection(QStringLiteral("x"));
        waitFor([] { return false; }, 150);
    }
    // A running count is not restarted by the later changes.
    EXPECT_LT(w->tmrUpdate->remainingTime(), 2000 - 1000);
    ASSERT_TRUE(waitFor([&] { return updates.size() == 2; }, 5000));
    waitFor([] { return false; }, 600);
    EXPECT_EQ(updates.size(), 2);
}

TEST_F(Preview, ModeNoneNeverWritesAPreviewFile)
{
    store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
    frmNotePad *w = newDocument();
    EXPECT_FALSE(w->tmrUpdate->isEnabled());
    w->Text1->replaceSelection(QStringLiteral("typed"));
    EXPECT_FALSE(w->tmrUpdate->isEnabled());
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(QFile::exists(Folders::tempFolder() + QStringLiteral("/temp1.htm.tmp")));
}

TEST_F(Preview, SaveMakesTheNextUpdateNavigate)
{
    const QString path = writeFile(QStringLiteral("page.html"), "<p>a</p>\r\n");
    OpenDocument(*program, path);
    frmNotePad *w = active();
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(waitFor([&] { return updates.size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return PreviewFileOf(w->browser->url()) == path + QStringLiteral(".tmp"); }));
    waitFor([] { return false; }, 300);
    w->Text1->replaceSelection(QStringLiteral("b"));
    SaveDocument(*program);
    ASSERT_TRUE(waitFor([&] { return updates.size() == 2; }, 8000));
    EXPECT_TRUE(updates[1][0].toBool());
    // Closing deletes the preview file beside the document.
    w->close();
    processEvents();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
}

TEST_F(Preview, OptionsLoadDefaultsAndOkStoresWhileCancelStoresNothing)
{
    store->EraseSetting(Key::Settings, Key::DefaultDirectory);
    {
        frmOptions options(*program);
        EXPECT_EQ(options.findChild<QLineEdit *>(QStringLiteral("txtDir"))->text(), QDir::cleanPath(QDir::homePath()));
        EXPECT_TRUE(Child<QRadioButton>(&options, QStringLiteral("optLC"))->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(&options, QStringLiteral("optSS2"))->isChecked());
        EXPECT_TRUE(Child<QWidget>(&options, QStringLiteral("picPanel1"))->isHidden());
        Child<QRadioButton>(&options, QStringLiteral("optUC"))->setChecked(true);
        Child<QRadioButton>(&options, QStringLiteral("optSS0"))->setChecked(true);
        options.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    }
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::Lowercase, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::SplitScreen, QStringLiteral("none")), QStringLiteral("none"));

    frmNotePad *w = newDocument();
    frmOptions options(*program);
    options.setDirListPath(dir.path());
    Child<QRadioButton>(&options, QStringLiteral("optUC"))->setChecked(true);
    Child<QRadioButton>(&options, QStringLiteral("optSS0"))->setChecked(true);
    options.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::DefaultDirectory), QDir::cleanPath(dir.path()));
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::Lowercase), QStringLiteral("False"));
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::SplitScreen), QStringLiteral("0"));
    EXPECT_EQ(w->tmrUpdate->Tag, QStringLiteral("1"));
    EXPECT_EQ(w->tmrUpdate->interval(), 200);
    EXPECT_FALSE(w->tmrUpdate->isEnabled());
}

TEST_F(Preview, ViewPageAsksToSaveAChangedDocument)
{
    store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
    frmNotePad *w = newDocument();
    w->Text1->replaceSelection(QStringLiteral("changed"));
    prompts.answers = {Answer::No};
    ViewPage(*program);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Before you can view this page, the file must be saved.\r\nSave file now?"));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompts.messages()[0].icon, Icon::Question);
    EXPECT_FALSE(program->ViewPageOpen);
    // Yes on an untitled document runs Save As; cancelling it opens no window.
    prompts.answers = {Answer::Yes};
    prompts.files = {std::nullopt};
    ViewPage(*program);
    EXPECT_EQ(prompts.asked.last().kind, Asked::Save);
    EXPECT_FALSE(program->ViewPageOpen);
    EXPECT_TRUE(program->documents.state(w->slot()).IsModified);
}

// The page is decoded as the editor holds it, with or without a charset of its own.
TEST_F(Preview, PageShowsTheCharactersOfTheTextBox)
{
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"utf8.html", "<p id=\"p\">Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5</p>\n"},
        {"latin1.html", "<p id=\"p\">Caf\xE9 \xBD</p>\r\n"},
        {"declared.html", "<meta charset=\"utf-8\"><p id=\"p\">R\xC3\xA9sum\xC3\xA9</p>\n"},
        {"cp1252.html", "<p id=\"p\">\x93q\x94 \x96 5\x80</p>\r\n"},
        {"sjis.html", "<meta charset=shift_jis><p id=\"p\">\x93\xFA\x96{</p>\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument(*program, writeFile(QLatin1String(c.name), c.file));
        frmNotePad *w = active();
        QSignalSpy updates(w, &frmNotePad::previewUpdated);
        ASSERT_TRUE(waitFor([&] { return !updates.isEmpty(); }));
        const QString text = w->Text1->allText();
        const qsizetype from = text.indexOf(QStringLiteral("id=\"p\">")) + 7;
        const QString expected = text.mid(from, text.indexOf(QStringLiteral("</p>")) - from);
        ASSERT_FALSE(expected.isEmpty());
        QString shown;
        EXPECT_TRUE(waitFor([&] {
            const auto text =
                RunScript(w->browser->page(), QStringLiteral("(function(){var p=document.getElementById('p');"
                                                             "return p?p.textContent:'';})()"));
            shown = text ? text->toString() : QString();
            return shown == expected;
        })) << "shown: "
            << shown.toStdString() << " expected: " << expected.toStdString();
    }
}

// A page without a title is named by its file's name, not by the address the engine shows it at.
TEST_F(Preview, ViewPageOfAPageWithoutATitleIsCaptionedWithTheFileName)
{
    ASSERT_TRUE(openSavedPage(QStringLiteral("my page #1.html"), "<html><body>no title here</body></html>\r\n"));
    QString caption;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<frmBrowser *>(program->viewPageWindow.data());
        if (!window)
            return;
        waitFor([&] { return window->windowTitle() != QLatin1String("Loading..."); });
        caption = window->windowTitle();
        window->close();
    });
    ViewPage(*program);
    EXPECT_EQ(caption, QStringLiteral("my page #1.html"));
}

// An unchanged document's page opens at once, at the file's own address, in a modal window whose
// caption reads "Loading..." until the page has loaded and then the page's title.
TEST_F(Preview, ViewPageOfAnUnchangedDocumentOpensAtOnceAtTheFilesAddress)
{
    const QString path = dir.filePath(QStringLiteral("my page.html"));
    ASSERT_TRUE(openSavedPage(QStringLiteral("my page.html"),
                              "<html><head><title>The Title</title></head><body>x</body></html>\r\n"));
    QString firstCaption, lastCaption;
    QUrl address;
    bool modal = false, openFlag = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<frmBrowser *>(program->viewPageWindow.data());
        if (!window)
            return;
        modal = QApplication::activeModalWidget() == window;
        openFlag = program->ViewPageOpen;
        firstCaption = window->windowTitle();
        waitFor([&] { return window->windowTitle() != QLatin1String("Loading..."); });
        lastCaption = window->windowTitle();
        address = window->browser->url();
        window->close();
    });
    ViewPage(*program);
    EXPECT_TRUE(prompts.asked.isEmpty()) << "asked before showing an unchanged page";
    EXPECT_TRUE(modal);
    EXPECT_TRUE(openFlag);
    EXPECT_EQ(firstCaption, QStringLiteral("Loading..."));
    EXPECT_EQ(LocalAddress(address), QUrl::fromLocalFile(path));
    EXPECT_EQ(program->ViewPageURL, QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(lastCaption, QStringLiteral("The Title"));
    EXPECT_FALSE(program->ViewPageOpen);
}

// A big page is built out of sight (drawn as it came in, it would be laid out again for every piece
// of it) and drawn once loaded; a small one is drawn as it loads. The page's own script tells what
// it saw as it was parsed, and what it sees once loaded.
TEST_F(Preview, BigPageIsBuiltOutOfSightAndDrawnOnceLoaded)
{
    struct Case {
        const char *name;
        int size;
        bool viewPage;    // shown by View Page rather than the preview
        const char *seen; // as the page was parsed, and once loaded
    };
    const Case cases[] = {
        {"small", 4 * 1024, false, "visible visible"},
        {"big", 2 * 1024 * 1024, false, "hidden visible"},
        {"big_view_page", 2 * 1024 * 1024, true, "hidden visible"},
    };
    for (const Case &c : cases) {
        QByteArray page = "<!DOCTYPE html>\r\n<script>var seenAsParsed = document.visibilityState;</script>\r\n";
        for (int i = 0; page.size() < c.size; ++i)
            page += "<p>line " + QByteArray::number(i) + " of the page</p>\r\n";
        const QString path = writeFile(QString::fromLatin1(c.name) + QStringLiteral(".html"), page);
        QPointer<frmBrowser> viewPage;
        QWebEnginePage *shown = nullptr;
        if (c.viewPage) {
            program->ViewPageURL = QUrl::fromLocalFile(path).toString();
            viewPage = new frmBrowser(*program);
            viewPage->show();
            shown = viewPage->browser->page();
        } else {
            OpenDocument(*program, path);
            frmNotePad *w = active();
            ASSERT_TRUE(w) << c.name;
            shown = w->browser->page();
        }
        QString seen;
        EXPECT_TRUE(waitFor(
            [&] {
                const auto answer =
                    RunScript(shown,
                              QStringLiteral("document.readyState === 'complete' && typeof seenAsParsed === 'string' ? "
                                             "seenAsParsed + ' ' + document.visibilityState : ''"),
                              30000);
                seen = answer ? answer->toString() : QString();
                return !seen.isEmpty();
            },
            60000))
            << c.name;
        EXPECT_EQ(seen, QLatin1String(c.seen)) << c.name;
        if (viewPage)
            viewPage->close();
    }
}

// A big page takes seconds to load again after a change: its last picture stands in for it, not its
// top, until the new page is back where the old one was scrolled to.
TEST_F(Preview, BigPageShowsItsLastPictureUntilItIsBackInPlace)
{
    QByteArray page = "<!DOCTYPE html>\r\n<p id=\"p\">top</p>\r\n";
    for (int i = 0; page.size() < 3 * 1024 * 1024; ++i)
        page += "<p>line " + QByteArray::number(i) + " of a long page</p>\r\n";
    OpenDocument(*program, writeFile(QStringLiteral("big.html"), page));
    frmNotePad *w = active();
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(waitFor([&] { return updates.size() == 1; }, 30000));
    auto ask = [&](const QString &script) {
        const auto answer = RunScript(w->browser->page(), script, 30000);
        return answer ? answer->toString() : QString();
    };
    ASSERT_TRUE(waitFor(
        [&] {
            return ask(QStringLiteral(
                       "String(document.readyState === 'complete' && !!document.getElementById('p'))")) ==
                   QStringLiteral("true");
        },
        60000));
    ask(QStringLiteral("window.scrollTo(0, 20000); ''"));
    ASSERT_TRUE(waitFor([&] { return ask(QStringLiteral("String(window.scrollY)")) == QStringLiteral("20000"); }));
    QTest::qWait(300); // the scrolled page painted
    const QImage before = w->browser->grab().toImage();

    QSignalSpy loaded(w->browser, &QWebEngineView::loadFinished);
    w->Text1->setSelStart(int(w->Text1->text().indexOf(QStringLiteral("top"))));
    w->Text1->replaceSelection(QStringLiteral("new "));
    ASSERT_TRUE(waitFor([&] { return updates.size() == 2; }, 15000));
    auto *standIn = w->browser->findChild<QLabel *>(QStringLiteral("standIn"));
    ASSERT_TRUE(standIn && standIn->isVisible()) << "the page's top shows while it loads";
    EXPECT_EQ(standIn->pixmap().toImage(), before);

    // The new page is put back in place, and then shows itself.
    EXPECT_TRUE(waitFor(
        [&] {
            return ask(QStringLiteral("String(document.getElementById('p').textContent === 'new top' && "
                                      "window.scrollY)")) == QStringLiteral("20000");
        },
        60000));
    EXPECT_TRUE(waitFor([&] { return !w->browser->findChild<QLabel *>(QStringLiteral("standIn")); }, 60000));
    EXPECT_TRUE(waitFor([&] { return !loaded.isEmpty(); }, 60000));
    EXPECT_EQ(ask(QStringLiteral("String(window.scrollY)")), QStringLiteral("20000"));
}

// A page whose folder's name holds characters its encoding cannot hold keeps its scroll position
// across updates: the preview file's header names the path with references there, and the page
// is still taken for this preview. The page also reads in its own encoding (the euro sign of
// windows-1252).
TEST_F(Preview, KeepsItsScrollPositionWhateverThePathHolds)
{
    QByteArray page = "<p id=\"p\">5\x80</p>";
    for (int i = 0; i < 200; ++i)
        page += "<p>line</p>\r\n";
    const struct {
        const char *name;
        QString folder;
        QByteArray file;
    } cases[] = {
        {"windows-1252 in a folder it cannot name", QStringLiteral("\u65e5\u672c"), page},
        {"windows-1252 in a folder it can name", QStringLiteral("caf\u00e9"), page},
        {"utf-8", QStringLiteral("\u65e5\u672c"), "<p id=\"p\">5\xE2\x82\xAC</p>" + page.mid(16)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(dir.path()).mkpath(c.folder));
        const QString path = writeFile(c.folder + QStringLiteral("/%1.html").arg(&c - cases), c.file);
        OpenDocument(*program, path);
        frmNotePad *w = active();
        QSignalSpy updates(w, &frmNotePad::previewUpdated);
        ASSERT_TRUE(waitFor([&] { return updates.size() == 1; }));
        auto ask = [&](const QString &script) {
            const auto answer = RunScript(w->browser->page(), script);
            return answer ? answer->toString() : QString();
        };
        ASSERT_TRUE(waitFor([&] {
            return ask(QStringLiteral("String(document.getElementById('p') && "
                                      "document.getElementById('p').textContent)")) == QStringLiteral("5\u20ac");
        }));
        ask(QStringLiteral("window.scrollTo(0, 600); ''"));
        ASSERT_TRUE(waitFor([&] { return ask(QStringLiteral("String(window.scrollY)")) == QStringLiteral("600"); }));
        w->Text1->setSelStart(w->Text1->textLength());
        w->Text1->replaceSelection(QStringLiteral("<p>more</p>"));
        ASSERT_TRUE(waitFor([&] { return updates.size() == 2; }, 8000));
        EXPECT_FALSE(updates[1][0].toBool()) << "the update reloads the page it shows";
        EXPECT_TRUE(waitFor([&] {
            return ask(QStringLiteral("String(document.body.innerHTML.indexOf('more') >= 0 && window.scrollY)")) ==
                   QStringLiteral("600");
        }));
    }
}
