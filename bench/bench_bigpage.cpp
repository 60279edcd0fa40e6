// SPDX-License-Identifier: GPL-3.0-or-later
// A 10.5 MB page (a table of 124,862 rows) opened with the preview and the page check on, as a user
// starts the program, beside KWrite opening the same file when it is installed, a bare QScintilla
// window and a bare browser view of the file always. Each program runs in a process of its own,
// watched from here: the time until its whole process tree has settled (under 5 % of a core for
// half a second, and staying so), when its UI thread became idle for good, and its memory (PSS of
// every process) once settled. The program's own process also reports when its window and its
// text were shown, its longest stall of the UI thread after that, and, in a run of its own, key
// presses to the repaint while it settles against after. On the X display (QT_QPA_PLATFORM=xcb,
// as bench-startup.sh runs it), the peers draw as they do on a desktop.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/frmNotePad.h"
#include "editor/preview/PreviewServer.h"
#include "editor/text/TextBox.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace
{
// The processes of the tree under pid, pid first.
QList<long> tree(long pid)
{
    std::multimap<long, long> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const long p = entry.toLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        children.emplace(fields.value(1).toLong(), p);
    }
    QList<long> all{pid};
    for (qsizetype i = 0; i < all.size(); ++i) {
        const auto [from, to] = children.equal_range(all[i]);
        for (auto it = from; it != to; ++it)
            all.append(it->second);
    }
    return all;
}

// Processor time (ms) a process has used, its threads together; -1 once it is gone. With a
// thread, that thread's alone.
double cpuMs(long pid, long thread = 0)
{
    QFile stat(thread ? QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(thread)
                      : QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime, the 14th and 15th fields counted from the pid.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

double pssMb(long pid)
{
    double kb = 0;
    for (long p : tree(pid)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(p));
        if (rollup.open(QIODevice::ReadOnly))
            for (const QByteArray &line : rollup.readAll().split('\n'))
                if (line.startsWith("Pss:"))
                    kb += line.mid(4).trimmed().split(' ').first().toDouble();
    }
    return kb / 1024.0;
}

// Each process of the tree with its PSS (MB), named by its program and, for the browser engine's
// helpers, their --type: where the memory of a run goes.
QByteArray pssByProcess(long pid)
{
    QByteArray out;
    for (long p : tree(pid)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(p));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(p));
        if (!rollup.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        double kb = 0;
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                kb += line.mid(4).trimmed().split(' ').first().toDouble();
        const QList<QByteArray> words = command.readAll().split('\0');
        QByteArray name = words.value(0).mid(words.value(0).lastIndexOf('/') + 1);
        for (const QByteArray &word : words)
            if (word.startsWith("--type="))
                name += ' ' + word.mid(7);
        out += "  " + name + ' ' + QByteArray::number(kb / 1024.0, 'f', 1) + " MB\n";
    }
    return out;
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// What a run of a program gave: ms from its start until it settled, its memory then, and what the
// program said of itself on its output.
struct Run {
    double settled = 0;
    double uiIdle = 0; // ms from its start until its UI thread (the main one) was idle for good
    double pss = 0;
    QByteArray said;
    QByteArray processes; // pssByProcess once settled
};

// Watches what a process uses: quiet once it has used under 5 % of a core over half a second and
// stays under that for four seconds more (a deferred start of work sets the count back).
class QuietWatch
{
public:
    // used: the processor time (ms) used so far.
    explicit QuietWatch(std::function<double()> used) : m_used(std::move(used)), m_started(now()) {}
    // Takes a sample; true once settled.
    bool sample()
    {
        const qint64 t = now();
        m_samples.emplace_back(t, m_used());
        size_t back = m_samples.size() - 1;
        while (back > 0 && t - m_samples[back - 1].first <= 500)
            --back;
        const bool full = back > 0 && t - m_samples[back - 1].first > 500 && t - m_started > 500;
        const double share =
            full ? (m_samples.back().second - m_samples[back - 1].second) / double(t - m_samples[back - 1].first) : 1;
        if (share >= 0.05) {
            m_quietSince = -1;
            return false;
        }
        if (m_quietSince < 0)
            m_quietSince = m_samples[back - 1].first;
        return t - m_quietSince >= 4500;
    }
    // When it became quiet for the last time, in ms since the watch began (now if it is busy).
    double settled() const { return double((m_quietSince < 0 ? now() : m_quietSince) - m_started); }

private:
    std::function<double()> m_used;
    qint64 m_started;
    std::vector<std::pair<qint64, double>> m_samples; // (when, processor time so far)
    qint64 m_quietSince = -1;
};

// The processor time (ms) a process tree has used so far, its processes that ended included.
std::function<double()> TreeUse(long pid)
{
    auto used = std::make_shared<std::map<long, double>>(); // each process's time when last seen
    auto total = std::make_shared<double>(0);
    return [pid, used, total] {
        for (long q : tree(pid)) {
            const double ms = cpuMs(q);
            if (ms < 0)
                continue;
            const auto known = used->find(q);
            *total += ms - (known == used->end() ? 0 : known->second);
            (*used)[q] = ms;
        }
        return *total;
    };
}

// A process tree settled: under 5 % of a core, as QuietWatch counts it.
struct TreeWatch : QuietWatch {
    explicit TreeWatch(long pid) : QuietWatch(TreeUse(pid)) {}
};

// Starts the program and watches its tree until it has settled, or with untilExit until it ends.
Run watch(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
          bool untilExit = false)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = now();
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        std::abort();
    const long pid = long(p.processId());
    TreeWatch tree(pid);
    QuietWatch ui([pid] { return std::max(0.0, cpuMs(pid, pid)); });
    Run run;
    bool settled = false;
    while (now() - started < (untilExit ? 180000 : 120000) && p.state() == QProcess::Running) {
        p.waitForReadyRead(50);
        run.said += p.readAllStandardOutput();
        ui.sample();
        if (!untilExit && tree.sample()) {
            run.settled = tree.settled();
            run.uiIdle = ui.settled();
            run.pss = pssMb(long(p.processId()));
            run.processes = pssByProcess(long(p.processId()));
            settled = true;
            break;
        }
    }
    run.said += p.readAllStandardOutput();
    // One that never settles is measured as it is at the end (its time shown as the whole wait).
    if (!settled && !untilExit && p.state() == QProcess::Running) {
        run.settled = double(now() - started);
        run.uiIdle = ui.settled();
        run.pss = pssMb(long(p.processId()));
        run.processes = pssByProcess(long(p.processId()));
        settled = true;
    }
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    if (!settled && !untilExit)
        std::abort();
    run.said.prepend("started " + QByteArray::number(started) + "\n");
    return run;
}

// A figure the program said of itself ("name value" lines), relative to its start for times.
double said(const Run &run, const char *name, bool time = false)
{
    double started = 0, value = -1;
    for (const QByteArray &line : run.said.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) == "started")
            started = words.value(1).toDouble();
        if (words.value(0) == name)
            value = words.value(1).toDouble();
    }
    return time && value >= 0 ? value - started : value;
}

// The longest stall of the UI thread from now on, reported each time it grows: a timer due every
// 5 ms that is late by more than it should be.
void watchStalls()
{
    auto *timer = new QTimer(qApp);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(5);
    auto *clock = new QElapsedTimer;
    clock->start();
    auto longest = std::make_shared<double>(0);
    QObject::connect(timer, &QTimer::timeout, [clock, longest] {
        const double gap = clock->nsecsElapsed() / 1e6;
        clock->restart();
        if (gap - 5 > *longest) {
            *longest = gap - 5;
            std::printf("stall %.1f\n", *longest);
            std::fflush(stdout);
        }
    });
    timer->start();
}

QByteArray TablePage()
{
    QByteArray page = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Price list</title>\r\n</head>\r\n<body>\r\n"
                      "<table>\r\n";
    for (int i = 0; i < 124862; ++i)
        page += "<tr><td>" + QByteArray::number(i) + "</td><td>Loaf " + QByteArray::number(i) +
                " white sliced</td><td class=\"price\">" + QByteArray::number(i % 9 + 1) + "." +
                QByteArray::number(10 + i % 90) + "</td></tr>\r\n";
    return page + "</table>\r\n</body>\r\n</html>\r\n";
}

// Ten small pages of 5 KB each, written into dir.
QStringList SmallPages(const QTemporaryDir &dir)
{
    QStringList small;
    for (int i = 0; i < 10; ++i) {
        QByteArray text = "<!DOCTYPE html>\n<html><head><title>Page</title></head><body>\n";
        for (int p = 0; text.size() < 5 * 1024; ++p)
            text += "<p>Paragraph " + QByteArray::number(p) + " with <b>some</b> <i>markup</i> in it.</p>\n";
        small << dir.filePath(QStringLiteral("small%1.html").arg(i));
        WriteBenchFile(small.last(), text + "</body></html>\n");
    }
    return small;
}

// A peer's environment: a home and settings of its own in the folder given.
QProcessEnvironment peerEnvironment(const QProcessEnvironment &base, const QString &home)
{
    QProcessEnvironment peer = base;
    QDir().mkpath(home);
    peer.insert(QStringLiteral("HOME"), home);
    peer.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    peer.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    peer.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    return peer;
}

// The program on the page: its window shown, the page opened in it, and when the text was painted.
// With typing, key presses ten a second while it settles and again once it has.
int program(const QString &path, bool typing)
{
    BenchProgram bench;
    UseBuiltChecker(bench.program);
    bench.mdi.resize(1200, 900);
    bench.mdi.show();
    QElapsedTimer waited;
    waited.start();
    while (!bench.mdi.windowHandle()->isExposed() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    std::printf("window %lld\n", now());
    bool painted = false;
    frmNotePad *w = OpenPainted(bench, path, painted);
    std::printf("shown %lld\n", now());
    std::fflush(stdout);
    watchStalls();
    if (typing) {
        w->Text1->setFocus();
        const std::vector<double> settling = TypeTenASecond(w->Text1, painted, 20);
        // The typing sets off preview updates of its own: a page that takes long to load is typed
        // on again after at most a minute and a half.
        TreeWatch self(::getpid());
        waited.restart();
        while (!self.sample() && waited.elapsed() < 90000)
            Settle(50);
        const std::vector<double> settled = TypeTenASecond(w->Text1, painted, 20);
        std::printf("typing-settling %.2f\ntyping-settled %.2f\n", Median(settling), Median(settled));
        std::fflush(stdout);
        CloseEditor(w);
        return 0;
    }
    return QCoreApplication::exec();
}

// Ten small pages opened one after the other, as the program's windows hold them.
int tenPages(const QStringList &paths)
{
    BenchProgram bench;
    UseBuiltChecker(bench.program);
    bench.mdi.resize(1200, 900);
    bench.mdi.show();
    for (const QString &path : paths)
        OpenDocument(bench.program, path);
    return QCoreApplication::exec();
}

// The least a window showing the page with its markup coloured does: QScintilla's HTML lexer
// styling what is shown.
int bare(const QString &path)
{
    QsciScintilla box;
    ColourAsPage(box);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    box.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    box.resize(1200, 900);
    box.show();
    bool painted = false;
    QObject::connect(&box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    Until(painted);
    std::printf("shown %lld\n", now());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
// A bare browser view showing the page, the least a preview of it costs: opened as a file, or
// through the preview's scheme as the preview loads the files beside a page.
int bareView(const QString &path, bool scheme)
{
    // The preview's request guard would turn a file: address away.
    if (scheme)
        InstallPreviewHandlers();
    QWebEngineView view;
    view.resize(600, 900);
    view.show();
    view.load(scheme ? PreviewServer::of(QWebEngineProfile::defaultProfile()).addressOf(path)
                     : QUrl::fromLocalFile(path));
    return QCoreApplication::exec();
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && argv[1] == QByteArrayView("write")) {
        WriteBenchFile(QString::fromLocal8Bit(argv[2]), BigPage());
        return 0;
    }
    if (argc == 3 && argv[1] == QByteArrayView("one")) {
        QCoreApplication app(argc, argv);
        QTemporaryDir dir;
        // One run of one way of showing the page (program, bare, view, scheme), or of the ten small
        // pages (ten), with where its memory went: for looking into a figure.
        const QString what = QString::fromLatin1(argv[2]);
        const QString path = dir.filePath(QStringLiteral("table.html"));
        if (what != QLatin1String("ten"))
            WriteBenchFile(path, TablePage());
        const QStringList arguments =
            what == QLatin1String("ten") ? QStringList{what} + SmallPages(dir) : QStringList{what, path};
        const Run run = watch(QString::fromLocal8Bit(argv[0]), arguments, QProcessEnvironment::systemEnvironment());
        std::printf("settled %.0f ms after start, UI thread idle %.0f ms, window %.0f ms, shown %.0f ms, %.1f MB\n%s",
                    run.settled, run.uiIdle, said(run, "window", true), said(run, "shown", true), run.pss,
                    run.processes.constData());
        return 0;
    }
    if (argc > 3 && argv[1] == QByteArrayView("ten")) {
        QTemporaryDir *home = FreshHome();
        QApplication app(argc, argv);
        InitResources();
        QStringList paths;
        for (int i = 2; i < argc; ++i)
            paths << QString::fromLocal8Bit(argv[i]);
        const int code = tenPages(paths);
        delete home;
        return code;
    }
    if (argc == 3) {
        QTemporaryDir *home = FreshHome();
        QApplication app(argc, argv);
        InitResources();
        const QString what = QString::fromLatin1(argv[1]);
        const QString path = QString::fromLocal8Bit(argv[2]);
        const int code = what == QLatin1String("bare")     ? bare(path)
                         : what == QLatin1String("view")   ? bareView(path, false)
                         : what == QLatin1String("scheme") ? bareView(path, true)
                                                           : program(path, what == QLatin1String("typing"));
        delete home;
        return code;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.html"));
    const QByteArray page = TablePage();
    WriteBenchFile(path, page);
    std::printf("the page: %.1f MB\n", page.size() / 1e6);
    const QString self = QString::fromLocal8Bit(argv[0]);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    std::vector<Run> ours, typed, bareRuns, peers;
    for (int round = 0; round < 2; ++round) {
        ours.push_back(watch(self, {QStringLiteral("program"), path}, environment));
        bareRuns.push_back(watch(self, {QStringLiteral("bare"), path}, environment));
    }
    typed.push_back(watch(self, {QStringLiteral("typing"), path}, environment, true));
    // The engine alone on the same page, opened as a file: what any preview of it costs at least.
    const Run engine = watch(self, {QStringLiteral("view"), path}, environment);
    const QString kwrite = QStandardPaths::findExecutable(QStringLiteral("kwrite"));
    if (!kwrite.isEmpty()) {
        const QProcessEnvironment peer = peerEnvironment(environment, dir.filePath(QStringLiteral("peer")));
        for (int round = 0; round < 2; ++round)
            peers.push_back(watch(kwrite, {path}, peer));
    }

    const QStringList small = SmallPages(dir);
    const Run ten = watch(self, QStringList{QStringLiteral("ten")} + small, environment);
    const QString kate = QStandardPaths::findExecutable(QStringLiteral("kate"));
    std::optional<Run> kateTen;
    if (!kate.isEmpty()) {
        const QProcessEnvironment peer = peerEnvironment(environment, dir.filePath(QStringLiteral("kate")));
        kateTen = watch(kate, QStringList{QStringLiteral("-n")} + small, peer);
    }

    auto median = [](const std::vector<Run> &runs, auto figure) {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(figure(r));
        return Median(v);
    };
    const double shownAt = median(ours, [](const Run &r) { return said(r, "shown", true); });
    const double settledAt = median(ours, [](const Run &r) { return r.settled; });
    const double afterShown = settledAt - shownAt;
    // From the main window shown (before the text is) to the UI thread idle for good; the preview's
    // renderer, a process of its own, goes on building the page a while longer.
    const double uiAfterWindow = median(ours, [](const Run &r) { return r.uiIdle - said(r, "window", true); });
    for (const Run &r : ours)
        std::printf("  a run: window shown to UI thread idle %.0f ms, settled %.0f ms, longest stall %.1f ms\n",
                    r.uiIdle - said(r, "window", true), r.settled, said(r, "stall"));
    const double stall = median(ours, [](const Run &r) { return said(r, "stall"); });
    const double memory = median(ours, [](const Run &r) { return r.pss; });
    const double bareSettled = median(bareRuns, [](const Run &r) { return r.settled; });
    const double bareMemory = median(bareRuns, [](const Run &r) { return r.pss; });
    Inform("10.5 MB page: start to text shown", shownAt,
           median(bareRuns, [](const Run &r) { return said(r, "shown", true); }));
    Inform("10.5 MB page: start to settled (bare QScintilla)", settledAt, bareSettled);
    if (!peers.empty()) {
        const double peerSettled = median(peers, [](const Run &r) { return r.settled; });
        const double peerMemory = median(peers, [](const Run &r) { return r.pss; });
        Report("10.5 MB page: window shown to UI thread idle (KWrite start to idle)", uiAfterWindow, peerSettled, 1.0);
        Inform("10.5 MB page: text shown to whole tree settled, preview built (KWrite start)", afterShown, peerSettled);
        Report("10.5 MB page: memory settled (KWrite)", memory, peerMemory, 2.0, "MB");
    } else {
        std::printf("KWrite is not installed: the figures below are against a bare QScintilla window\n");
        Report("10.5 MB page: window shown to UI thread idle (bare start to idle)", uiAfterWindow, bareSettled, 1.0);
        Inform("10.5 MB page: text shown to whole tree settled, preview built (bare start)", afterShown, bareSettled);
    }
    Inform("10.5 MB page: memory settled (bare QScintilla)", memory, bareMemory, "MB");
    Inform("10.5 MB page: text shown to settled (bare engine)", afterShown, engine.settled);
    Inform("10.5 MB page: memory settled (bare engine)", memory, engine.pss, "MB");
    Report("10.5 MB page: longest UI stall after shown (50 ms)", stall, 50, 1.0);
    const double settling = said(typed.front(), "typing-settling");
    const double settled = said(typed.front(), "typing-settled");
    Report("10.5 MB page: key to repaint while settling", settling, settled, 1.2);
    if (kateTen)
        Report("ten small pages: memory settled (Kate)", ten.pss, kateTen->pss, 2.0, "MB");
    else
        Inform("ten small pages: memory settled (bare QScintilla, 10.5 MB)", ten.pss, bareMemory, "MB");
    return 0;
}
