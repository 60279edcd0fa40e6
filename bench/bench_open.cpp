// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a 10 MB file with mixed line breaks (reading, making every break CR LF, loading the text
// box) against loading the same text into a bare text box.
#include "BenchSupport.h"

#include "core/text/LineBreaks.h"
#include "documents/DocumentCommands.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("0");
    Program &program = bench.program;
    frmMDI &mdi = bench.mdi;

    // Lines of markup ended in turn by CR LF, LF, CR and LF CR.
    QByteArray bytes;
    const char *ends[] = {"\r\n", "\n", "\r", "\n\r"};
    for (int i = 0; bytes.size() < 10 * 1024 * 1024; ++i)
        bytes += "<tr><td>cell " + QByteArray::number(i) + "</td><td>some text in it</td></tr>" + ends[i % 4];
    const QString path = home->filePath(QStringLiteral("big.html"));
    WriteBenchFile(path, bytes);

    // The baseline is the least any open does: the text, its breaks already CR LF, into a bare text
    // box. Opening adds reading the file, making its breaks CR LF, and the window around the box.
    const QByteArray normalised = LineBreaks::FromFile(bytes);
    TextBox bare;
    const double load = MedianMs(5, [&] { bare.setAllBytes(normalised); });
    const double open = MedianMs(5, [&] {
        OpenDocument(program, path);
        frmNotePad *w = mdi.activeEditor();
        if (!w || w->Text1->textLength() < bytes.size())
            std::abort();
        CloseEditor(w);
    });
    // Shown for where the time goes: opening's goal is the figure below (UTF-8 against windows-1252)
    // and the time until painted that bench_start measures, not a multiple of a bare box's load.
    Inform("open 10 MB, mixed line breaks", open, load);
    const double breaks = MedianMs(5, [&] {
        if (LineBreaks::FromFile(bytes).size() != normalised.size())
            std::abort();
    });
    Report("  of which line breaks made CR LF", breaks, load, 1.0);

    // A page of text in UTF-8 (accents, CJK) opened as UTF-8, against the same bytes with one stray
    // byte at the end, which makes the file windows-1252, read one byte per character into UTF-8.
    QByteArray page;
    for (int i = 0; page.size() < 10 * 1024 * 1024; ++i)
        page += "<p>Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                "e \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E " +
                QByteArray::number(i) + "</p>\n";
    const QString utf8Path = home->filePath(QStringLiteral("utf8.html"));
    const QString legacyPath = home->filePath(QStringLiteral("legacy.html"));
    WriteBenchFile(utf8Path, page);
    WriteBenchFile(legacyPath, page + "\xFF");
    auto openAndClose = [&](const QString &file) {
        return MedianMs(1, [&] {
            OpenDocument(program, file);
            frmNotePad *w = mdi.activeEditor();
            if (!w || w->Text1->bytes().isEmpty())
                std::abort();
            CloseEditor(w);
        });
    };
    // In turns, so that whatever else the machine does falls on both alike.
    std::vector<double> legacyRuns, utf8Runs;
    for (int i = 0; i < 9; ++i) {
        legacyRuns.push_back(openAndClose(legacyPath));
        utf8Runs.push_back(openAndClose(utf8Path));
    }
    const double asLegacy = Median(legacyRuns);
    const double asUtf8 = Median(utf8Runs);
    Report("open 10 MB of UTF-8 text as UTF-8 (baseline: as windows-1252)", asUtf8, asLegacy, 1.2);
    delete home;
    return 0;
}
