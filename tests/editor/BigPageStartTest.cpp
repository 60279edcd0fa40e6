// SPDX-License-Identifier: GPL-3.0-or-later
// A big page opens light: its preview and its check wait until the text has been shown and the
// window is idle, and the check follows the preview's load instead of running beside it; the
// check's helper is gone once the problems are listed. A small page is checked as before.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "editor/preview/QuietStart.h"
#include "editor/problems/ProblemChecker.h"
#include "editor/problems/ProblemList.h"
#include "editor/text/TextBox.h"

#include <Qsci/qsciscintillabase.h>

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace
{
// A page of the given size with one problem near its top: a div that is never closed.
QByteArray PageOf(qint64 size)
{
    QByteArray page = "<!DOCTYPE html>\r\n<html><head><title>t</title></head>\r\n<body>\r\n<div>\r\n";
    for (int i = 0; page.size() < size; ++i)
        page += "<p>Row " + QByteArray::number(i) + " of the price list, loaves &amp; rolls</p>\r\n";
    return page + "</body></html>\r\n";
}

struct StartCase {
    const char *name;
    const char *splitScreen; // "0": no preview
    qint64 size;
};

class BigPageStart : public ProgramFixture, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(BigPageStart, TheCheckWaitsForTheTextAndThePreviewAndItsHelperEnds)
{
    const StartCase &c = GetParam();
    store->StoreSetting(Key::Settings, Key::SplitScreen, QLatin1String(c.splitScreen));
    program->checkerProgram = QStringLiteral(TAGSMITH_BINARY);
    mainWindow().show();
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PageOf(c.size));
    file.close();

    OpenDocument(*program, path);
    frmNotePad *w = active();
    ASSERT_TRUE(w);
    const bool big = c.size >= QuietStart::Size;
    const bool preview = QByteArrayView(c.splitScreen) != "0";
    // What came first: the text painted, the preview's load started and ended, the check started.
    QStringList order;
    QObject watch;
    QObject::connect(w->Text1, &QsciScintillaBase::SCN_PAINTED, &watch, [&] {
        if (!order.contains(QLatin1String("painted")))
            order << QStringLiteral("painted");
    });
    QObject::connect(w->browser, &QWebEngineView::loadStarted, &watch, [&] {
        if (!order.contains(QLatin1String("loading")))
            order << QStringLiteral("loading");
    });
    QObject::connect(w->browser, &QWebEngineView::loadFinished, &watch, [&] {
        if (!order.contains(QLatin1String("loaded")))
            order << QStringLiteral("loaded");
    });
    ProblemChecker *checker = w->problems->checker();
    auto checkStarted = [&] {
        if (checker->busy() && !order.contains(QLatin1String("checking")))
            order << QStringLiteral("checking");
    };
    ASSERT_TRUE(Within(60000, [&] {
        checkStarted();
        return !w->problems->problems().isEmpty();
    })) << order.join(u' ').toStdString();
    EXPECT_EQ(ProblemText(w->problems->problems().first()), QStringLiteral("4: missing </div>"));
    if (big) {
        // The text first; the check only after the preview's load ended.
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(order.first(), QStringLiteral("painted")) << order.join(u' ').toStdString();
        if (preview) {
            EXPECT_TRUE(order.indexOf(QLatin1String("loaded")) >= 0 &&
                        order.indexOf(QLatin1String("loaded")) < order.indexOf(QLatin1String("checking")))
                << order.join(u' ').toStdString();
        }
    }
    // The helper has ended, and its memory with it.
    EXPECT_FALSE(checker->busy());
    if (preview) {
        EXPECT_TRUE(Within(60000, [&] { return order.contains(QLatin1String("loaded")); }));
    }
}

class BigPagePreviewFile : public ProgramFixture
{
};

// A big page's preview file is written aside: what was typed reaches the preview, and a window
// closed while its file is being written leaves no file behind.
TEST_F(BigPagePreviewFile, WrittenAsideShowsTheTextAndGoesWithTheWindow)
{
    mainWindow().show();
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PageOf(3 << 20));
    file.close();
    OpenDocument(*program, path);
    frmNotePad *w = active();
    ASSERT_TRUE(w);
    const QString preview = path + QStringLiteral(".tmp");
    auto previewHolds = [&](QByteArrayView text) {
        QFile f(preview);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
    };
    ASSERT_TRUE(Within(60000, [&] { return w->browser->url().isValid() && previewHolds("</body></html>"); }));
    // Typed at the end while updates come: the last text is the one the preview file holds.
    for (const char *typed : {"<p>one</p>", "<p>two</p>"}) {
        w->Text1->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        w->Text1->replaceSelection(QString::fromLatin1(typed));
        w->UpdatePreview();
    }
    EXPECT_TRUE(Within(60000, [&] { return previewHolds("<p>one</p><p>two</p>"); }));
    // Typed again, and closed while that file is still to be written: the worker threads are held
    // until the update has handed the writing to them, and let go as the window closes.
    QThreadPool *pool = QThreadPool::globalInstance();
    // Shared with the workers, which may still be leaving them as the test ends.
    auto held = std::make_shared<QSemaphore>(), release = std::make_shared<QSemaphore>();
    struct Release {
        std::shared_ptr<QSemaphore> release;
        int count;
        ~Release() { release->release(count); } // also when an assertion ends the test
    } letGo{release, pool->maxThreadCount()};
    for (int i = 0; i < letGo.count; ++i)
        pool->start([held, release] {
            held->release();
            release->acquire();
        });
    held->acquire(letGo.count);
    w->Text1->replaceSelection(QStringLiteral("<p>three</p>"));
    ASSERT_TRUE(Within(60000, [&] { return w->previewBeingWritten(); }));
    release->release(std::exchange(letGo.count, 0));
    w->closeApproved(); // its text is not kept
    w->close();
    processEvents();
    EXPECT_FALSE(QFile::exists(preview));
    EXPECT_FALSE(QFile::exists(PreviewFileInTemp(path, QStringLiteral("1"))));
}

INSTANTIATE_TEST_SUITE_P(Pages, BigPageStart,
                         ::testing::Values(StartCase{"BigPageWithPreview", "2", 3 << 20},
                                           StartCase{"BigPageWithoutPreview", "0", 3 << 20},
                                           StartCase{"SmallPageWithPreview", "2", 4 << 10}),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
