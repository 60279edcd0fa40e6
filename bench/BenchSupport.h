// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks share: a prompter that answers nothing, a fresh settings folder, the program
// with its main window, medians and the report line "name: figure ms, baseline ms, ratio (target)".
#pragma once

#include "app/frmMDI.h"
#include "core/state/SettingsStore.h"
#include "documents/DocumentCommands.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/preview/EngineSetup.h"
#include "editor/text/TextBox.h"
#include "launcher/BrowserEnvironment.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

class SilentPrompter : public Prompter
{
public:
    Answer message(const QString &, Buttons, Icon, const QString &) override { return Answer::No; }
    QString inputBox(const QString &, const QString &) override { return {}; }
    std::optional<QString> openFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FileDialogRequest &) override { return std::nullopt; }
};

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename Work> double MedianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

// The value below which the share p (0 to 1) of the figures lies.
inline double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

inline void Report(const char *name, double figure, double baseline, double target, const char *unit = "ms")
{
    std::printf("%-44s %10.1f %s  baseline %10.1f %s  ratio %5.2f  (target <= %.2f)\n", name, figure, unit, baseline,
                unit, figure / baseline, target);
    std::fflush(stdout);
}

// A figure shown for where the time goes, beside its baseline, with no goal of its own.
inline void Inform(const char *name, double figure, double baseline, const char *unit = "ms")
{
    std::printf("%-44s %10.1f %s  baseline %10.1f %s  ratio %5.2f  (no target)\n", name, figure, unit, baseline, unit,
                figure / baseline);
    std::fflush(stdout);
}

// Settings, cache and home folders of the benchmark's own, and what the browser engine needs, set
// before the application starts (offscreen, no sandbox as root, shared contexts, preview scheme).
inline QTemporaryDir *FreshHome()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PrepareBrowserEnvironment();
    RegisterPreviewScheme();
    auto *home = new QTemporaryDir;
    ::setenv("HOME", qPrintable(home->path()), 1);
    ::setenv("XDG_CONFIG_HOME", qPrintable(home->path() + QStringLiteral("/config")), 1);
    ::setenv("XDG_CACHE_HOME", qPrintable(home->path() + QStringLiteral("/cache")), 1);
    return home;
}

// The program's pictures live in the library's resources.
inline void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

// The settings the program starts with: those of the fresh home, with the editor layout given.
struct BenchSettings {
    SettingsStore store;
    explicit BenchSettings(const char *splitScreen)
    {
        if (splitScreen)
            store.StoreSetting(Key::Settings, Key::SplitScreen, QLatin1String(splitScreen));
    }
};

// The program as the benchmarks drive it: its settings, a silent prompter and the main window.
struct BenchProgram : BenchSettings {
    SilentPrompter prompts;
    Program program{store, prompts};
    frmMDI mdi{program};
    explicit BenchProgram(const char *splitScreen = nullptr) : BenchSettings(splitScreen) {}
};

// The page check runs in the built program beside the benchmarks, as it does in the program.
inline void UseBuiltChecker(Program &program)
{
    program.checkerProgram = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tagsmith"));
    if (!QFileInfo(program.checkerProgram).isExecutable())
        std::abort();
}

// Writes a file the benchmark works on; a benchmark without its file has nothing to measure.
inline void WriteBenchFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

// Handles the events that come within ms, sleeping until they do as a program's event loop does
// (processEvents given a time only polls, and a loop of it keeps the thread busy).
inline void WaitForEvents(int ms)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until the flag is set (a window painted, say); the figure is useless if it
// never is.
inline void Until(const bool &done)
{
    QElapsedTimer t;
    t.start();
    while (!done) {
        WaitForEvents(5);
        if (t.elapsed() > 30000)
            std::abort();
    }
}

// Runs the event loop while running() holds, ticking every 5 ms: the longest gap between ticks.
inline double LongestStallWhile(const std::function<bool()> &running)
{
    QElapsedTimer gap;
    gap.start();
    double longest = 0;
    while (running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, gap.nsecsElapsed() / 1e6);
        gap.restart();
    }
    return longest;
}

// Milliseconds from an "x" typed into the widget to the moment it has painted (the caller's flag,
// set by the widget's paint signal).
inline double KeyToRepaint(QWidget *box, bool &painted)
{
    painted = false;
    QElapsedTimer t;
    t.start();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(box, &down);
    QCoreApplication::sendEvent(box, &up);
    Until(painted);
    return t.nsecsElapsed() / 1e6;
}

// A bare QScintilla text box coloured as the program's text box colours a page: UTF-8, QScintilla's
// HTML lexer set by message, the text not yet in view coloured as it comes into view.
inline void ColourAsPage(QsciScintilla &box)
{
    box.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    box.SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, "hypertext");
    box.SendScintilla(QsciScintillaBase::SCI_SETIDLESTYLING, QsciScintillaBase::SC_IDLESTYLING_TOVISIBLE);
}

// Opens the file in the program: its window, once its text has painted. The flag stays set by every
// paint of the text box after, for the caller's own waits (it must outlive the window).
inline frmNotePad *OpenPainted(BenchProgram &bench, const QString &path, bool &painted)
{
    OpenDocument(bench.program, path);
    frmNotePad *w = bench.mdi.activeEditor();
    if (!w)
        std::abort();
    painted = false;
    QObject::connect(w->Text1, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    Until(painted);
    return w;
}

// Closes an editor window as the program does once closing is agreed, and lets it go at once.
inline void CloseEditor(frmNotePad *w)
{
    w->closeApproved();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A page as people write them, its body repeated: style sheets, scripts, JSP blocks, tables.
inline QByteArray BigPage()
{
    QByteArray page = "<%@ page contentType=\"text/html; charset=UTF-8\" import=\"java.util.*\" %>\r\n"
                      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Price list</title>\r\n</head>\r\n<body>\r\n";
    for (int i = 0; page.size() < 10 * 1024 * 1024; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<div class=\"section\" id=\"s" + n +
                "\">\r\n"
                "<style type=\"text/css\">\r\n"
                "#s" +
                n +
                " h2 { color: #8b4513; margin: 0 0 .5em; } /* heading */\r\n"
                "#s" +
                n +
                " td { padding: 4px 8px; border: 1px solid #999; }\r\n"
                "</style>\r\n"
                "<script type=\"text/javascript\">\r\n"
                "function show" +
                n + "() { var el = document.getElementById(\"s" + n +
                "\"); el.style.display = \"block\"; } // opens it\r\n"
                "</script>\r\n"
                "<!--#include virtual=\"/parts/header.html\" -->\r\n"
                "<h2>Section " +
                n +
                " &ndash; loaves &amp; rolls</h2>\r\n"
                "<!-- the rows come from the kitchen list -->\r\n"
                "<% List<String> rows = kitchen.rows(" +
                n +
                "); int count = rows.size(); %>\r\n"
                "<table>\r\n";
        for (int row = 0; row < 20; ++row)
            page += "  <tr><td class=\"name\">Loaf " + QByteArray::number(row) + "</td><td><%= price(\"loaf\", " +
                    QByteArray::number(row) + ") %></td><td>in stock</td></tr>\r\n";
        page += "</table>\r\n<p>There are <b><%= count %></b> kinds today.</p>\r\n</div>\r\n";
    }
    return page + "</body>\r\n</html>\r\n";
}

// A price list of 124,862 table rows, 10.5 MB: the large page the check benchmarks type in.
inline constexpr int PriceListRows = 124862;
inline QByteArray PriceListPage()
{
    QByteArray page = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Price list</title>\r\n</head>\r\n<body>\r\n"
                      "<table>\r\n";
    for (int i = 0; i < PriceListRows; ++i)
        page += "<tr><td>" + QByteArray::number(i) + "</td><td>Loaf " + QByteArray::number(i) +
                " white sliced</td><td class=\"price\">" + QByteArray::number(i % 9 + 1) + "." +
                QByteArray::number(10 + i % 90) + "</td></tr>\r\n";
    return page + "</table>\r\n</body>\r\n</html>\r\n";
}

// Runs the event loop for the given time.
inline void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the view has loaded its page; false when it has not within 20 s.
inline bool Loaded(QWebEngineView *view)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&] {
        ok = true;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}

// Key presses into the box ten a second, as a person types: each one's time to the repaint.
inline std::vector<double> TypeTenASecond(QWidget *box, bool &painted, int presses)
{
    std::vector<double> times;
    for (int i = 0; i < presses; ++i) {
        QElapsedTimer t;
        t.start();
        times.push_back(KeyToRepaint(box, painted));
        while (t.elapsed() < 100)
            WaitForEvents(int(100 - t.elapsed()));
    }
    return times;
}
