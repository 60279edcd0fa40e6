// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's round trip for a 64 KB page (preview file written, page loaded) against a bare
// browser view loading the same page; and the memory of the whole program, browser engine
// processes included, with one and with ten documents open in split mode.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/PreviewPage.h"
#include "editor/TaggedTimer.h"
#include "editor/TextBox.h"
#include "editor/frmNotePad.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEngineView>

namespace
{
bool waitFor(QObject *sender, const char *signal, int ms = 20000)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    loop.exec();
    return t.elapsed() < ms;
}

// Proportional set size, in kB, of this process and every process below it.
long pssTree(long pid)
{
    long total = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly))
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').first().toLong();
    for (const QString &task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray &child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    total += pssTree(child.trimmed().toLong());
    }
    return total;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("2");
    Program &program = bench.program;
    frmMDI &mdi = bench.mdi;
    mdi.show();

    QByteArray page = "<html><head><title>Bench</title></head><body>\r\n";
    for (int i = 0; page.size() < 64 * 1024; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " with <b>some</b> <i>markup</i> in it.</p>\r\n";
    page += "</body></html>";
    const QString path = home->filePath(QStringLiteral("page.html"));
    WriteBenchFile(path, page + "\r\n");

    // The bare view loads a copy of the page under a name it renders as a page.
    QWebEngineView bare;
    bare.resize(800, 400);
    bare.show();
    const QUrl bareUrl = QUrl::fromLocalFile(home->filePath(QStringLiteral("bare.html")));
    QFile::copy(path, home->filePath(QStringLiteral("bare.html")));
    bare.load(bareUrl);
    waitFor(&bare, SIGNAL(loadFinished(bool)));
    const double baseline = MedianMs(7, [&] {
        bare.load(bareUrl);
        waitFor(&bare, SIGNAL(loadFinished(bool)));
    });

    OpenDocument(program, path);
    frmNotePad *w = mdi.activeEditor();
    waitFor(w->browser, SIGNAL(loadFinished(bool)));
    const double preview = MedianMs(7, [&] {
        w->tmrUpdate->Tag = QStringLiteral("1");
        w->UpdatePreview();
        waitFor(w->browser, SIGNAL(loadFinished(bool)));
    });
    Report("preview round trip, 64 KB page", preview, baseline, 1.5);

    settle(1500);
    const long one = pssTree(::getpid());
    for (int i = 2; i <= 10; ++i) {
        const QString another = home->filePath(QStringLiteral("page%1.html").arg(i));
        QFile::copy(path, another);
        OpenDocument(program, another);
        waitFor(mdi.activeEditor()->browser, SIGNAL(loadFinished(bool)));
    }
    settle(1500);
    const long ten = pssTree(::getpid());
    Report("memory (PSS), 10 documents against 1", ten / 1024.0, one / 1024.0, 3.0, "MB");
    for (frmNotePad *doc : mdi.editors()) {
        doc->closeApproved();
        doc->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete home;
    return 0;
}
