// SPDX-License-Identifier: GPL-3.0-or-later
// A big page is busy for long as it loads, and that is not hanging: a table of hundreds of
// kilobytes, a page of ten megabytes, and a small server page whose includes add up to megabytes
// load to their end without being ended for silence (on a busy machine too), no notice standing in.
#include "support/CaseNames.h"
#include "support/PageScript.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "editor/preview/PreviewPane.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <functional>

namespace
{
struct BigCase {
    const char *name;
    QString file;
    QByteArray (*make)(const std::function<void(const QString &, const QByteArray &)> &write);
};

// Rows of a table, some 300 KB: a table is laid out as a whole.
QByteArray Table(const std::function<void(const QString &, const QByteArray &)> &)
{
    QByteArray page = "<!DOCTYPE html>\n<table>\n";
    for (int i = 0; page.size() < 300 * 1024; ++i)
        page += "<tr><td>" + QByteArray::number(i) + "</td><td><b>cell</b> of a row</td><td>x</td></tr>\n";
    return page + "</table>\n<p id=\"last\">end</p>\n";
}

QByteArray TenMegabytes(const std::function<void(const QString &, const QByteArray &)> &)
{
    QByteArray page = "<!DOCTYPE html>\n";
    for (int i = 0; page.size() < 10 * 1024 * 1024 + 512 * 1024; ++i)
        page += "<p>line " + QByteArray::number(i) + " of a <i>long</i> page</p>\n";
    return page + "<p id=\"last\">end</p>\n";
}

QByteArray SmallWithBigIncludes(const std::function<void(const QString &, const QByteArray &)> &write)
{
    QByteArray page = "<!DOCTYPE html>\n";
    const QByteArray part = QByteArray("<p>included text of a part</p>\n").repeated(600 * 1024 / 31);
    for (int i = 0; i < 10; ++i) {
        write(QStringLiteral("site/inc/part%1.html").arg(i), part);
        page += "<!--#include virtual=\"/inc/part" + QByteArray::number(i) + ".html\" -->\n";
    }
    write(QStringLiteral("site/index.html"), "<p>index</p>");
    return page + "<p id=\"last\">end</p>\n";
}

class BigPageTime : public ProgramFixture, public ::testing::WithParamInterface<BigCase>
{
};
} // namespace

// The longest the page stayed silent as it loaded, measured by asking it all along, stays within
// what it is given before it is even pinged.
TEST_P(BigPageTime, LoadsToItsEndWithoutBeingEnded)
{
    mainWindow();
    auto write = [this](const QString &name, const QByteArray &bytes) {
        QDir(dir.path()).mkpath(QFileInfo(name).path());
        return writeFile(name, bytes);
    };
    OpenDocument(*program, write(GetParam().file, GetParam().make(write)));
    frmNotePad *w = active();
    QSignalSpy recovered(w->findChild<PreviewPane *>(), &PreviewPane::recovered);
    QElapsedTimer clock;
    clock.start();
    qint64 lastAnswer = 0, longestSilence = 0;
    auto ask = [&](const QString &script) {
        const auto answer = RunScript(w->browser->page(), script, 2000);
        if (!answer)
            return QString();
        longestSilence = std::max(longestSilence, clock.elapsed() - lastAnswer);
        lastAnswer = clock.elapsed();
        return answer->toString();
    };
    const QString state = QStringLiteral("(function(){var e=document.getElementById('last');"
                                         "return document.readyState+' '+(e?e.textContent:'')+' '+"
                                         "/stopped answering/.test(document.body?document.body.textContent:'');})()");
    ASSERT_TRUE(Within(180000, [&] {
        return ask(state).startsWith(QStringLiteral("complete end")) || !recovered.isEmpty();
    })) << ask(state).toStdString();
    EXPECT_EQ(ask(state), QStringLiteral("complete end false"));
    EXPECT_TRUE(recovered.isEmpty()) << "the page was ended while it loaded";
    const auto *deadline = w->findChild<QTimer *>(QStringLiteral("answerDeadline"));
    ASSERT_NE(deadline, nullptr);
    EXPECT_LT(longestSilence, deadline->interval()) << "silent for " << longestSilence << " ms";
}

INSTANTIATE_TEST_SUITE_P(Pages, BigPageTime,
                         ::testing::Values(BigCase{"A table of 300 KB", QStringLiteral("table.html"), Table},
                                           BigCase{"A page of 10.5 MB", QStringLiteral("big.html"), TenMegabytes},
                                           BigCase{"A small server page including 6 MB",
                                                   QStringLiteral("site/pages/small.shtml"), SmallWithBigIncludes}),
                         [](const auto &info) { return CaseName(info.param.name); });
