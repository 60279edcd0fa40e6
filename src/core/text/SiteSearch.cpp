// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/SiteSearch.h"

#include "core/files/FileKinds.h"
#include "core/server/SiteRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

// Turns a query into an expression, gathers the files to look through and finds the matches in a
// file's text. CompileQuery comes first, and its expression is usable only when error is empty.
// SiteFilesToSearch walks the folder and adds to the counts in SkippedFiles, except binary, which
// it does not touch. LooksBinary and MayMatch judge a file's bytes, so they can run before it is
// decoded, while FindMatches works on the decoded text. SkippedText puts the counts into words.
CompiledQuery CompileQuery(const SiteSearchQuery &query)
{
    CompiledQuery compiled;
    if (query.text.isEmpty()) {
        compiled.error = QStringLiteral("There is nothing to find: type the text to look for.");
        return compiled;
    }
    // Plain text is escaped before the wrapping below, so that its own signs stay literal while
    // the added group and lookarounds work.
    QString pattern = query.regularExpression ? query.text : QRegularExpression::escape(query.text);
    // The group makes both bounds hold for every branch of a pattern such as a|b. Lookarounds are
    // used since \b would fail beside text that itself starts or ends with a sign, such as "$x"
    // after a space.
    if (query.wholeWord)
        pattern = QStringLiteral("(?<![\\w])(?:") + pattern + QStringLiteral(")(?![\\w])");
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!query.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    compiled.expression = QRegularExpression(pattern, options);
    if (!compiled.expression.isValid())
        compiled.error = QStringLiteral("The regular expression is not valid: ") + compiled.expression.errorString() +
                         QStringLiteral(" (at character %1).").arg(compiled.expression.patternErrorOffset() + 1);
    else
        compiled.expression.optimize();
    return compiled;
}

QString DefaultSiteFilter()
{
    return QStringLiteral("*.html *.htm *.shtml *.shtm *.stm *.jsp *.jspf *.asp *.php *.phtml *.inc *.ssi *.css *.js");
}

QStringList FilterPatterns(const QString &filter)
{
    return filter.split(QRegularExpression(QStringLiteral("[\\s;,]+")), Qt::SkipEmptyParts);
}

QList<SiteMatch> FindMatches(const QString &text, const QRegularExpression &expression, int limit)
{
    QList<SiteMatch> matches;
    int line = 1;
    qsizetype lineStart = 0, counted = 0;
    for (auto it = expression.globalMatch(text); it.hasNext() && matches.size() < limit;) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0)
            continue; // an empty match finds nothing to show
        const qsizetype at = m.capturedStart();
        // Counting goes on from the last match instead of from the top, so no line break is
        // counted twice however many matches there are.
        for (qsizetype i = counted; i < at; ++i)
            if (text[i] == QLatin1Char('\n')) {
                ++line;
                lineStart = i + 1;
            }
        counted = at;
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
        if (lineEnd < 0)
            lineEnd = text.size();
        if (lineEnd > lineStart && text[lineEnd - 1] == QLatin1Char('\r'))
            --lineEnd;
        // A long line is shown around its match.
        constexpr qsizetype Before = 80, Width = 300;
        // In a line of 2,000 characters from 0, a match of 5 at 500 is shown from 420 to 720 and
        // starts at 80. A match too long for the window widens it, up to the line's end.
        const qsizetype from = qMax(lineStart, at - Before);
        const qsizetype to = qMin(lineEnd, qMax(at + m.capturedLength(), from + Width));
        SiteMatch match;
        match.line = line;
        match.lineText = text.mid(from, to - from);
        match.start = int(at - from);
        match.length = int(qMin<qsizetype>(m.capturedLength(), to - at));
        matches.append(match);
    }
    return matches;
}

QStringList SiteFilesToSearch(const QString &folder, const QStringList &patterns, SkippedFiles &skipped)
{
    QStringList files;
    const QString top = QDir::cleanPath(folder);
    const QString realTop = QFileInfo(top).canonicalFilePath();
    QSet<QString> seenFolders{realTop};
    QStringList pending{top};
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        QDir dir(current);
        const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst | QDir::Name);
        QStringList below;
        for (const QFileInfo &entry : entries) {
            // A hidden folder counts once and is not entered, so what lies in it is not counted.
            if (entry.fileName().startsWith(QLatin1Char('.'))) {
                ++skipped.hidden;
                continue;
            }
            if (entry.isSymLink()) {
                const QString real = entry.canonicalFilePath();
                // A broken link has no canonical path and is counted here too.
                if (real.isEmpty() || !PathInside(real, realTop)) {
                    ++skipped.outside;
                    continue;
                }
            }
            if (entry.isDir()) {
                // The real path is the key, so a folder and a link to it are entered only once
                // between them, whichever comes first.
                const QString real = entry.canonicalFilePath();
                if (seenFolders.contains(real))
                    continue; // a loop, or a folder reached twice
                seenFolders.insert(real);
                below << entry.filePath();
                continue;
            }
            if (!entry.isFile())
                continue;
            // A file passed over for its name is not counted as skipped.
            if (!patterns.isEmpty() && !QDir::match(patterns, entry.fileName()))
                continue;
            if (entry.size() > MaxSearchedFileSize) {
                ++skipped.tooBig;
                continue;
            }
            files << entry.filePath();
        }
        // New folders go in front: with a and b pending and c inside a, the order is a, c, b.
        pending = below + pending; // depth first, in name order
    }
    return files;
}

bool MayMatch(const QByteArray &bytes, const SiteSearchQuery &query)
{
    if (query.regularExpression || query.text.isEmpty())
        return true;
    // The bytes of other characters depend on the encoding, so such a query cannot be ruled out
    // here.
    for (const QChar c : query.text)
        if (c.unicode() >= 0x80)
            return true;
    const QByteArray needle = query.text.toLatin1();
    if (query.matchCase)
        return bytes.contains(needle);
    // Read as Latin-1, the bytes compare their ASCII letters without case, and no other byte
    // equals an ASCII one.
    return QLatin1StringView(bytes).contains(QLatin1StringView(needle), Qt::CaseInsensitive);
}

bool LooksBinary(const QByteArray &bytes)
{
    return bytes.left(8192).contains('\0');
}

QString SkippedText(const SkippedFiles &skipped)
{
    QStringList parts;
    auto part = [&parts](int count, const char *one, const char *many) {
        if (count > 0)
            parts << (count == 1 ? QString::fromLatin1(one) : QString::number(count) + QLatin1String(many));
    };
    part(skipped.binary, "1 binary file", " binary files");
    part(skipped.hidden, "1 hidden file or folder", " hidden files or folders");
    // The size in this wording repeats MaxSearchedFileSize, so change both together.
    part(skipped.tooBig, "1 file over 64 MB", " files over 64 MB");
    part(skipped.outside, "1 link out of the folder", " links out of the folder");
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("Not searched: ") + parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}
