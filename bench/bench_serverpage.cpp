// SPDX-License-Identifier: GPL-3.0-or-later
// Server pages for the preview: a page with 200 includes, and a 10.5 MB page with 1,000
// directives (SSI, and the same size of JSP with 1,000 expressions), each against reading and
// copying the same bytes without processing them.
#include "BenchSupport.h"

#include "core/server/ServerPage.h"

#include <QDir>

namespace
{
// Repeats a 78-byte line until size is reached, then cuts to exactly size bytes, so the last line
// may break off inside a tag or word. For 2048, 27 lines give 2106 bytes and the 27th is cut after
// "Brea".
QByteArray Filler(qsizetype size)
{
    QByteArray text;
    while (text.size() < size)
        text += "<p class=\"note\">Bread, rolls &amp; cakes baked every morning since 1921.</p>\r\n";
    return text.left(size);
}

// Reads every file and scans the page for directives, as far as a plain server would go.
qsizetype PlainRead(const QByteArray &page, const QStringList &files, const QByteArray &start)
{
    QByteArray out;
    out.reserve(page.size());
    qsizetype found = 0;
    for (qsizetype at = page.indexOf(start); at >= 0; at = page.indexOf(start, at + 1))
        ++found;
    out += page;
    for (const QString &path : files) {
        QFile f(path);
        // A file that does not open is skipped silently and adds nothing to the total.
        if (f.open(QIODevice::ReadOnly))
            out += f.readAll();
    }
    return out.size() + found;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/site");
    QDir().mkpath(root + QStringLiteral("/inc"));
    QStringList files;
    QByteArray manyIncludes = "<html><body>\r\n";
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("inc/part%1.html").arg(i);
        files << root + QLatin1Char('/') + name;
        WriteBenchFile(files.last(), Filler(2048));
        // Even parts are named relative to the page's folder, odd ones from the site's root:
        // file="inc/part0.html", then virtual="/inc/part1.html".
        manyIncludes += (i % 2 ? "<!--#include virtual=\"/" : "<!--#include file=\"") + name.toUtf8() + "\" -->\r\n";
    }
    manyIncludes += "</body></html>\r\n";

    QByteArray bigSsi, bigJsp;
    for (int i = 0; i < 1000; ++i) {
        // Multiplied before dividing: 10,752,000 / 1000 gives 10,752 bytes a piece, so the
        // thousand pieces carry 10,752,000 bytes of filler.
        const QByteArray filler = Filler(10500 * 1024 / 1000);
        // Each set comes just before the echo and the if that read n. The if holds when n ends in
        // 7: i = 17 sets n to 17, and the test at i = 19 lets "seven" through.
        bigSsi += filler + (i % 4 == 0   ? "<!--#include file=\"inc/part1.html\" -->"
                            : i % 4 == 1 ? "<!--#set var=\"n\" value=\"" + QByteArray::number(i) + "\" -->"
                            : i % 4 == 2 ? QByteArray("<!--#echo var=\"n\" -->")
                                         : QByteArray("<!--#if expr=\"$n = /7$/\" -->seven<!--#endif -->"));
        bigJsp += filler + (i % 2 ? "<td><%= price(" + QByteArray::number(i) + ") %></td>"
                                  : "<a href=\"${item.url}\">${item.name}</a>");
    }

    // The text is handed over in memory; the page named by documentPath is never written to disk.
    // Its folder still matters, since the included files live below it.
    auto processed = [&](const QByteArray &text, const char *name, ServerPageKind kind) {
        ServerPageInput in;
        in.text = text;
        in.documentPath = root + QLatin1Char('/') + QLatin1String(name);
        in.documentFolder = root;
        in.boundaries = {dir.path()};
        in.lastModified = QDateTime::currentDateTime();
        in.kind = kind;
        return ProcessServerPage(in).html.size();
    };
    const int runs = 9;
    Report("SSI page with 200 includes",
           MedianMs(runs, [&] { processed(manyIncludes, "many.shtml", ServerPageKind::Ssi); }),
           MedianMs(runs, [&] { PlainRead(manyIncludes, files, "<!--#"); }), 50);
    Report("SSI page of 10.5 MB with 1,000 directives",
           MedianMs(runs, [&] { processed(bigSsi, "big.shtml", ServerPageKind::Ssi); }),
           MedianMs(runs, [&] { PlainRead(bigSsi, {files.first()}, "<!--#"); }), 50);
    // This page includes nothing, so the baseline gets no files to read; its scan finds "<%" in
    // the 500 odd pieces only.
    Report("JSP page of 10.5 MB with 1,000 expressions",
           MedianMs(runs, [&] { processed(bigJsp, "big.jsp", ServerPageKind::Jsp); }),
           MedianMs(runs, [&] { PlainRead(bigJsp, {}, "<%"); }), 50);
    return 0;
}
