// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PageBatch.h"

#include "core/check/PageCheck.h"
#include "core/server/SiteRoot.h"
#include "core/text/SiteSearch.h"
#include "core/text/TextFormat.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace
{
// Carries a batch of page checks to a helper process and brings the results back.
// PageBatchArguments and PageBatchInput encode the batch as options and a binary stream with
// counts, RunPageBatch decodes both in the same order and writes a text block for each page, and
// PageBatchReader cuts that text into results again. The two ends must change together: the
// options, the stream version and field order, and the "page", "include" and "end" lines.
const QString ServerPagesOption = QStringLiteral("--server-pages");
const QString EveryPageOption = QStringLiteral("--every-page");
const QString SiteOption = QStringLiteral("--site=");
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

// A block: "page<TAB>index", "include<TAB>path" lines, the problems (ProblemsText), then "end".
QByteArray pathField(QString path)
{
    // A line break inside a path would split its line, and the reader would take the rest for
    // problem text, so such characters become blanks and the path does not come back unchanged.
    for (QChar &c : path)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return path.toUtf8();
}

// The page's bytes: an editor's unsaved text first, then the file (none for a file that is gone,
// too big or binary).
std::optional<QByteArray> pageBytes(const QString &path, const QHash<QString, QByteArray> &openTexts)
{
    // The open texts are keyed by canonical path, so a page named through a symbolic link still
    // finds its unsaved text.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (const auto open = openTexts.constFind(real); open != openTexts.constEnd())
        return *open;
    QFile file(path);
    // The size is tested before the file is opened, so a file over the limit is never read into
    // memory.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > MaxSearchedFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (LooksBinary(bytes))
        return std::nullopt;
    return bytes;
}
} // namespace

QStringList PageBatchArguments(const PageBatch &batch)
{
    QStringList arguments{QString::fromLatin1(PageBatchOption)};
    if (batch.serverPages)
        arguments << ServerPagesOption;
    if (batch.everyPage)
        arguments << EveryPageOption;
    for (const QString &site : batch.sites)
        arguments << SiteOption + site;
    return arguments;
}

QByteArray PageBatchInput(const PageBatch &batch)
{
    QByteArray input;
    QDataStream stream(&input, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    // Counts first, then the items, so that the reader can tell a count its input cannot hold.
    stream << qint32(batch.pages.size());
    for (const QString &page : batch.pages)
        stream << page;
    stream << qint32(batch.openTexts.size());
    for (auto it = batch.openTexts.cbegin(); it != batch.openTexts.cend(); ++it)
        stream << it.key() << it.value();
    return input;
}

bool RunPageBatch(const QByteArray &input, const QStringList &arguments,
                  const std::function<void(const QByteArray &block)> &write)
{
    PageBatch batch;
    // The struct's default is true, but the option is written only when the setting is on, so a
    // missing option has to mean off.
    batch.serverPages = false;
    for (const QString &a : arguments) {
        if (a == ServerPagesOption)
            batch.serverPages = true;
        else if (a == EveryPageOption)
            batch.everyPage = true;
        else if (a.startsWith(SiteOption))
            batch.sites << a.mid(SiteOption.size());
    }
    QDataStream stream(input);
    stream.setVersion(StreamVersion);
    // Each item takes four bytes at the least: a count beyond what the input holds is no batch
    // (and is never allocated for).
    auto count = [&stream, &input] {
        // A failed read, a negative count and one too large all come out as -1. With 40 bytes of
        // input, a count of 10 passes and 11 does not.
        qint32 n = -1;
        stream >> n;
        return stream.status() == QDataStream::Ok && n >= 0 && n <= input.size() / 4 ? n : -1;
    };
    const qint32 pages = count();
    for (qint32 i = 0; i < pages && stream.status() == QDataStream::Ok; ++i) {
        QString page;
        stream >> page;
        batch.pages << page;
    }
    // This count lies straight after the last page, so it can only be read once the pages have
    // been. A page that failed to read leaves the status bad, and count() then gives -1 here too.
    const qint32 texts = pages < 0 ? -1 : count();
    for (qint32 i = 0; i < texts && stream.status() == QDataStream::Ok; ++i) {
        QString path;
        QByteArray text;
        stream >> path >> text;
        batch.openTexts.insert(path, text);
    }
    // The whole input is decoded before the first block is written, so a false result means that
    // write was never called.
    if (pages < 0 || texts < 0 || stream.status() != QDataStream::Ok)
        return false;
    const QStringList boundaries = BoundaryFolders();
    PageIdCache ids(&batch.openTexts); // the pages' links share their targets
    for (int i = 0; i < batch.pages.size(); ++i) {
        const QString &path = batch.pages[i];
        QByteArray block = "page\t" + QByteArray::number(i) + '\n';
        // A page that cannot be read still gets its block, just "page" and "end", so the reader
        // sees a result for each index.
        if (const std::optional<QByteArray> bytes = pageBytes(path, batch.openTexts)) {
            PageCheckSource source;
            source.documentPath = path;
            source.documentFolder = QFileInfo(path).path();
            source.kind = ServerPageKindOf(QFileInfo(path).fileName(), batch.serverPages, batch.everyPage);
            source.everyPage = batch.everyPage;
            source.sites = batch.sites;
            source.openTexts = batch.openTexts;
            const CheckedPage checked = CheckPageWith(ReadDocumentText(*bytes).text, source, boundaries, ids);
            for (const QString &file : checked.included)
                block += "include\t" + pathField(file) + '\n';
            // These lines start with a number, so the reader cannot mistake them for "page",
            // "include" or "end" lines.
            block += ProblemsText(checked.problems);
        }
        write(block + "end\n");
    }
    return true;
}

QList<PageBatchResult> PageBatchReader::read(const QByteArray &bytes)
{
    m_pending += bytes;
    QList<PageBatchResult> results;
    qsizetype done = 0;
    for (;;) {
        // The line feed in front makes sure "end" is a whole line. For "page<TAB>0", "end" and a
        // cut-off "pa", the marker is found at 6, the block is the first 7 bytes, done becomes 11
        // and "pa" waits for the next call.
        const qsizetype end = m_pending.indexOf("\nend\n", done);
        if (end < 0)
            break;
        const QByteArray block = m_pending.mid(done, end + 1 - done);
        done = end + 5;
        PageBatchResult result;
        QByteArray problems;
        // The split leaves an empty piece after the last line feed. It goes into the problem text,
        // where ParseProblems skips it for want of five fields.
        for (const QByteArray &line : block.split('\n')) {
            if (line.startsWith("page\t"))
                result.index = line.mid(5).toInt();
            else if (line.startsWith("include\t"))
                result.included << QString::fromUtf8(line.mid(8));
            else
                problems += line + '\n';
        }
        result.problems = ParseProblems(problems);
        if (result.index >= 0)
            results.append(result);
    }
    // Removed once after the loop, because done counts from the start of the buffer while blocks
    // are being cut.
    m_pending.remove(0, done);
    return results;
}
