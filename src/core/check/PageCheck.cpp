// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PageCheck.h"

#include "core/check/MarkupCheck.h"
#include "core/check/MissingFiles.h"
#include "core/server/SiteRoot.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// Checks a page's markup and local files, either as the text stands or, for a server page, on the
// output of ProcessServerPage. The editor's side encodes a PageCheckSource with PageCheckArguments
// and PageCheckInput; RunPageCheck decodes it in the helper, and the work ends in CheckPageWith.
// For a processed page the problems are found on the output's lines, and placeProblems moves them
// back to the files its segments came from. Both ends ask processed() which form the input has, so
// the folder and kind it tests must come through the arguments intact.
const QString ServerOption = QStringLiteral("--server=");
const QString DocumentOption = QStringLiteral("--document=");
const QString EveryPageOption = QStringLiteral("--every-page");
const QString LineFeedsOption = QStringLiteral("--line-feeds");
const QString SiteOption = QStringLiteral("--site=");
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

const char *kindName(ServerPageKind kind)
{
    switch (kind) {
    case ServerPageKind::Ssi:
        return "ssi";
    case ServerPageKind::Jsp:
        return "jsp";
    case ServerPageKind::Asp:
        return "asp";
    case ServerPageKind::None:
        break;
    }
    return "";
}

ServerPageKind kindNamed(const QString &name)
{
    // Compares with kindName's own words, so that writing and reading cannot differ. A new kind
    // must be added to this list as well, or it reads back as None and the input is taken for
    // plain page text.
    for (ServerPageKind kind : {ServerPageKind::Ssi, ServerPageKind::Jsp, ServerPageKind::Asp})
        if (name == QLatin1String(kindName(kind)))
            return kind;
    return ServerPageKind::None;
}

bool processed(const PageCheckSource &source)
{
    return source.kind != ServerPageKind::None && !source.documentFolder.isEmpty();
}

// A text's lines by where they start, for finding the line of an offset.
struct LinedText {
    QByteArray text;
    std::vector<qsizetype> starts;

    explicit LinedText(const QByteArray &bytes) : text(bytes)
    {
        // The first line starts at 0 even in an empty text, so starts is never empty. "ab", a line
        // feed and "cd" give the starts 0 and 3.
        starts.push_back(0);
        for (qsizetype i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1))
            starts.push_back(i + 1);
    }
    // The 0-based line of an offset.
    int lineOf(qsizetype offset) const
    {
        return int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    }
    qsizetype lineEnd(int line) const
    {
        // The end leaves out the line feed; the last line has none and ends with the text.
        return size_t(line) + 1 < starts.size() ? starts[size_t(line) + 1] - 1 : text.size();
    }
    // The characters (UTF-8) in [from, to).
    int characters(qsizetype from, qsizetype to) const
    {
        int n = 0;
        // UTF-8 bytes of the form 10xxxxxx continue a character, so only the others are counted: a
        // two-byte "é" counts as one.
        for (qsizetype i = from; i < to; ++i)
            n += (uchar(text[i]) & 0xc0) != 0x80;
        return n;
    }
    // The offset count characters on from from, no further than to; how many were passed.
    qsizetype advance(qsizetype from, qsizetype to, int count, int *passed) const
    {
        *passed = 0;
        qsizetype i = from;
        // Each round passes a character's first byte and then its continuation bytes, so the
        // offset never stops inside a character. Fewer than count are passed when the stretch ends
        // first.
        while (i < to && *passed < count) {
            ++i;
            while (i < to && (uchar(text[i]) & 0xc0) == 0x80)
                ++i;
            ++*passed;
        }
        return i;
    }
};

// The problems of what the server sends, each put where it came from: the document's own line, or
// an included file's. The segments say which file and offset each stretch of the output came from;
// a stretch a directive wrote points at the directive.
QList<PageProblem> placeProblems(const QList<PageProblem> &found, const ServerPageOutput &output,
                                 const QByteArray &utf8, const PageCheckSource &source)
{
    const LinedText sent(output.html);
    std::optional<LinedText> top;
    QHash<QString, LinedText> included;
    // Each text is loaded and cut into lines at its first problem, then kept for the later ones.
    // Use the reference before the next call: an insert can move the hash's entries.
    auto textOf = [&](const QString &file) -> const LinedText & {
        if (file == source.documentPath) {
            if (!top)
                top.emplace(utf8);
            return *top;
        }
        auto it = included.find(file);
        if (it == included.end()) {
            QByteArray text = source.openTexts.value(file);
            // Tests for the key and not for an empty text, so a document emptied in the editor is
            // not replaced by its file on disk.
            if (!source.openTexts.contains(file)) {
                QFile f(file);
                if (f.open(QIODevice::ReadOnly))
                    text = f.read(20 << 20);
            }
            it = included.insert(file, LinedText(text));
        }
        return *it;
    };
    QList<PageProblem> placed;
    for (PageProblem p : found) {
        // A problem with no known line, or one beyond the output, cannot be traced to a segment
        // and is passed on as it is.
        if (p.line < 1 || p.line > int(sent.starts.size()) || output.segments.isEmpty()) {
            placed.append(p);
            continue;
        }
        const qsizetype lineStart = sent.starts[size_t(p.line) - 1];
        int walked = 0;
        const qsizetype offset = sent.advance(lineStart, sent.lineEnd(p.line - 1), qMax(0, p.column - 1), &walked);
        // Takes the last segment that starts at or before the offset, which needs the segments in
        // output order. With starts at 0, 40 and 90, offset 60 finds the one at 90 and steps back
        // to the one at 40.
        auto segment = std::upper_bound(output.segments.begin(), output.segments.end(), offset,
                                        [](qsizetype at, const ServerPageSegment &s) { return at < s.outputStart; });
        if (segment != output.segments.begin())
            --segment;
        const LinedText &text = textOf(segment->file);
        // A verbatim stretch runs byte for byte with its source: output start 40, source start 10
        // and offset 60 give 30. A stretch that is not verbatim gives 10 for each of its offsets.
        // The bound keeps the result inside the text when the source is shorter than the segment
        // implies.
        const qsizetype at = qBound<qsizetype>(
            0, segment->sourceStart + (segment->verbatim ? offset - segment->outputStart : 0), text.text.size());
        const int line = text.lineOf(at);
        const int before = text.characters(text.starts[size_t(line)], at);
        p.line = line + 1;
        // Normally walked is column - 1, so the result is before + 1. A column past the line's end
        // keeps its excess: column 9 on a line of 5 characters walks 5, and with 5 characters
        // before it gives 9 again. Column 0 stays unknown.
        if (p.column > 0)
            p.column = segment->verbatim ? p.column - walked + before : before + 1;
        p.file = segment->file == source.documentPath ? QString() : segment->file;
        placed.append(p);
    }
    // A problem at a directive of a file: its line and column there.
    auto atDirective = [&](const QString &file, qsizetype sourceStart) {
        const LinedText &text = textOf(file);
        // Bounded for the same reason as above, so that lineOf and characters stay within the
        // text.
        const qsizetype at = qBound<qsizetype>(0, sourceStart, text.text.size());
        const int line = text.lineOf(at);
        PageProblem p;
        p.line = line + 1;
        p.column = text.characters(text.starts[size_t(line)], at) + 1;
        p.file = file == source.documentPath ? QString() : file;
        return p;
    };
    // What the server would only write in its log, at the directive it came from.
    for (const ServerPageNote &note : output.notes) {
        // The severity is left at PageProblem's default, a warning, while a failed include below
        // is made an error.
        PageProblem p = atDirective(note.file, note.sourceStart);
        p.message = note.message;
        placed.append(p);
    }
    // An include that failed is a missing file of the file whose directive names it.
    for (const ServerPageFailure &f : output.failedIncludes) {
        PageProblem p = atDirective(f.file, f.sourceStart);
        p.severity = ProblemSeverity::Error;
        p.message = QStringLiteral("include not found: ") + QString::fromUtf8(f.value);
        placed.append(p);
    }
    return placed;
}
} // namespace

QStringList PageCheckArguments(const PageCheckSource &source)
{
    // The folder is written even when empty, because RunPageCheck finds it by its position and not
    // by a name.
    QStringList arguments{QString::fromLatin1(PageCheckOption), source.documentFolder};
    // Without these options the helper's kind stays None, which tells it that the input is the
    // bare page and no stream.
    if (processed(source)) {
        arguments << ServerOption + QLatin1String(kindName(source.kind)) << DocumentOption + source.documentPath;
        if (source.everyPage)
            arguments << EveryPageOption;
        if (source.lineFeedsOnly)
            arguments << LineFeedsOption;
    }
    // The sites are passed in both cases, since the search for missing files uses them with or
    // without server processing.
    for (const QString &site : source.sites)
        arguments << SiteOption + site;
    return arguments;
}

QByteArray PageCheckInput(const QByteArray &utf8, const PageCheckSource &source)
{
    if (!processed(source))
        return utf8;
    // The other windows' texts go along with the page.
    QByteArray input;
    QDataStream stream(&input, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    // The page comes first and the texts after it, the order in which RunPageCheck reads them.
    stream << utf8 << source.openTexts;
    return input;
}

QByteArray RunPageCheck(const QByteArray &input, const QStringList &arguments)
{
    PageCheckSource source;
    source.documentFolder = arguments.value(0);
    for (const QString &a : arguments.mid(1)) {
        if (a.startsWith(ServerOption))
            source.kind = kindNamed(a.mid(ServerOption.size()));
        else if (a.startsWith(DocumentOption))
            source.documentPath = a.mid(DocumentOption.size());
        else if (a == EveryPageOption)
            source.everyPage = true;
        else if (a == LineFeedsOption)
            source.lineFeedsOnly = true;
        else if (a.startsWith(SiteOption))
            source.sites << a.mid(SiteOption.size());
    }
    QByteArray page = input;
    // The form of the input is known only now, when the loop has read the kind; the folder alone
    // does not tell it.
    if (processed(source)) {
        QDataStream stream(input);
        stream.setVersion(StreamVersion);
        stream >> page >> source.openTexts;
        if (stream.status() != QDataStream::Ok)
            return QByteArray();
    }
    return ProblemsText(CheckPage(page, source, BoundaryFolders()));
}

QList<PageProblem> CheckPage(const QByteArray &utf8, const PageCheckSource &source, const QStringList &boundaries)
{
    // The cache keeps a pointer to the source's texts, which is good here because it lives no
    // longer than this call.
    PageIdCache ids(&source.openTexts);
    return CheckPageWith(utf8, source, boundaries, ids).problems;
}

CheckedPage CheckPageWith(const QByteArray &utf8, const PageCheckSource &source, const QStringList &boundaries,
                          PageIdCache &ids)
{
    CheckedPage checked;
    QList<PageProblem> &problems = checked.problems;
    // The text is checked directly, so its problems already have the document's own lines and need
    // no placing. With no folder there is nothing to resolve links against, and only the markup is
    // checked.
    if (!processed(source)) {
        problems = CheckMarkup(utf8);
        if (!source.documentFolder.isEmpty())
            problems += FindMissingFiles(utf8, source.documentFolder, boundaries, source.sites, &ids);
        SortProblems(problems);
        return checked;
    }
    ServerPageInput in;
    in.text = utf8;
    in.documentPath = source.documentPath;
    in.documentFolder = source.documentFolder;
    in.boundaries = boundaries;
    in.sites = source.sites;
    // An untitled document has no file to ask, so the current time stands in for its last change.
    in.lastModified =
        source.documentPath.isEmpty() ? QDateTime::currentDateTime() : QFileInfo(source.documentPath).lastModified();
    in.kind = source.kind;
    in.everyPage = source.everyPage;
    in.lineFeedsOnly = source.lineFeedsOnly;
    // Holds the texts by reference, not as a copy, so the function must not outlive source. No
    // value means that the file is not open, which differs from an open document with an empty
    // text.
    in.openText = [&texts = source.openTexts](const QString &path) -> std::optional<QByteArray> {
        const auto text = texts.constFind(path);
        return text == texts.constEnd() ? std::nullopt : std::optional<QByteArray>(*text);
    };
    const ServerPageOutput output = ProcessServerPage(in);
    // Links that came from an included file are also looked up from the page's folder, as a
    // browser resolves them against the page it was sent.
    problems = placeProblems(CheckMarkup(output.html) +
                                 FindMissingFiles(output.html, source.documentFolder, boundaries, source.sites, &ids),
                             output, utf8, source);
    // std::unique compares neighbours only, so the sort has to come before it.
    SortProblems(problems);
    // A file included twice has its problems once.
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    // A file can give several segments, for instance around an include of its own, so each is
    // listed once, in the order of its first segment.
    for (const ServerPageSegment &segment : output.segments)
        if (segment.file != source.documentPath && !segment.file.isEmpty() && !checked.included.contains(segment.file))
            checked.included << segment.file;
    return checked;
}
