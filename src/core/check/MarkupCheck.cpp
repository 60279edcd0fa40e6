// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/MarkupCheck.h"

#include <QSet>

#include <tidy/tidy.h>

namespace
{
void blank(QByteArray &text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to && i < text.size(); ++i)
        if (text[i] != '\n' && text[i] != '\r')
            text[i] = ' ';
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':' ||
           c == '_' || c == '.';
}

// The end of the tag that starts at from: past its ">" (quoted values may hold one), or the end.
qsizetype tagEnd(const QByteArray &text, qsizetype from)
{
    char quote = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return text.size();
}

// What the check reports: the repairs a browser makes silently and what breaks the page. Everything
// else Tidy says (dated elements and attributes, missing DOCTYPE or title, empty elements it would
// trim, its own clean-up) is left out.
const QSet<uint> &reported()
{
    static const QSet<uint> codes{
        MISSING_ENDTAG_FOR,
        MISSING_ENDTAG_BEFORE,
        DISCARDING_UNEXPECTED,
        NON_MATCHING_ENDTAG,
        COERCE_TO_ENDTAG,
        MISSING_STARTTAG,
        UNEXPECTED_ENDTAG,
        UNEXPECTED_ENDTAG_IN,
        UNEXPECTED_ENDTAG_ERR,
        ANCHOR_NOT_UNIQUE,
        UNKNOWN_ELEMENT,
        REPEATED_ATTRIBUTE,
        UNEXPECTED_GT,
        UNEXPECTED_QUOTEMARK,
        UNEXPECTED_EQUALSIGN,
        SUSPECTED_MISSING_QUOTE,
        MISSING_QUOTEMARK,
        UNEXPECTED_END_OF_FILE,
        UNEXPECTED_END_OF_FILE_ATTR,
        MALFORMED_COMMENT,
        MALFORMED_COMMENT_EOS,
        MALFORMED_COMMENT_DROPPING,
        CANT_BE_NESTED,
        DUPLICATE_FRAMESET,
        ELEMENT_NOT_EMPTY,
        INSERTING_TAG,
    };
    return codes;
}

struct Collected {
    QList<QByteArrayView> lines; // of the text checked
    QList<PageProblem> problems;
    QSet<QString> unknown; // the names of unknown elements, "<foo>" and "</foo>"
};

Bool TIDY_CALL takeMessage(TidyMessage message)
{
    auto *collected = static_cast<Collected *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const uint code = tidyGetMessageCode(message);
    if (!reported().contains(code))
        return no;
    QString text = QString::fromUtf8(tidyGetMessage(message));
    if (code == UNKNOWN_ELEMENT) {
        // "<foo> is not recognized!": its tags are then discarded, which says nothing more.
        const QString tag = text.section(QLatin1Char(' '), 0, 0);
        collected->unknown.insert(tag);
        collected->unknown.insert(QString(tag).insert(1, QLatin1Char('/')));
    } else if (code == INSERTING_TAG) {
        // Tidy puts an implicit start tag before an end tag that has none ("</p>" alone); that is a
        // stray end tag. The implicit tags it adds for its own repairs are not worth a word.
        const int line = tidyGetMessageLine(message), column = tidyGetMessageColumn(message);
        if (line < 1 || line > collected->lines.size() || column < 1)
            return no;
        const QString rest = QString::fromUtf8(collected->lines[line - 1]).mid(column - 1);
        if (!rest.startsWith(QLatin1String("</")))
            return no;
        text = QStringLiteral("stray ") + rest.left(rest.indexOf(QLatin1Char('>')) + 1) +
               QStringLiteral(" with no start tag");
    } else if (code == DISCARDING_UNEXPECTED && collected->unknown.contains(text.section(QLatin1Char(' '), -1))) {
        return no;
    }
    PageProblem p;
    p.line = qMax(0, tidyGetMessageLine(message));
    p.column = qMax(0, tidyGetMessageColumn(message));
    const TidyReportLevel level = tidyGetMessageLevel(message);
    p.severity = level == TidyError || level == TidyBadDocument || level == TidyFatal ? ProblemSeverity::Error
                                                                                      : ProblemSeverity::Warning;
    p.message = text;
    collected->problems.append(p);
    return no;
}
} // namespace

QByteArray MaskServerMarkup(const QByteArray &utf8)
{
    QByteArray text = utf8;
    qsizetype i = 0;
    while ((i = text.indexOf('<', i)) >= 0) {
        const QByteArrayView rest = QByteArrayView(text).sliced(i);
        qsizetype end = -1;
        if (rest.startsWith("<%--")) {
            const qsizetype close = text.indexOf("--%>", i + 4);
            end = close < 0 ? text.size() : close + 4;
        } else if (rest.startsWith("<%")) {
            const qsizetype close = text.indexOf("%>", i + 2);
            end = close < 0 ? text.size() : close + 2;
        } else if (rest.startsWith("<!--#")) {
            const qsizetype close = text.indexOf("-->", i + 5);
            end = close < 0 ? text.size() : close + 3;
        } else {
            qsizetype n = i + 1 + (rest.size() > 1 && rest[1] == '/');
            const qsizetype nameStart = n;
            bool prefixed = false;
            while (n < text.size() && isNameChar(text[n])) {
                prefixed = prefixed || ((text[n] == ':' || text[n] == '-') && n > nameStart);
                ++n;
            }
            if (prefixed)
                end = tagEnd(text, n);
        }
        if (end < 0) {
            ++i;
            continue;
        }
        blank(text, i, end);
        i = end;
    }
    return text;
}

QList<PageProblem> CheckMarkup(const QByteArray &utf8)
{
    Collected collected;
    const QByteArray masked = MaskServerMarkup(utf8);
    for (QByteArrayView rest = masked;;) {
        const qsizetype end = rest.indexOf('\n');
        collected.lines.append(end < 0 ? rest : rest.first(end));
        if (end < 0)
            break;
        rest = rest.sliced(end + 1);
    }
    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, &collected);
    tidySetMessageCallback(doc, takeMessage);
    tidyOptSetInt(doc, TidyDoctypeMode, TidyDoctypeHtml5);
    tidyOptSetInt(doc, TidyShowErrors, 1000000);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetBool(doc, TidyShowInfo, no);
    tidyOptSetBool(doc, TidyQuiet, yes);
    tidySetCharEncoding(doc, "utf8");
    // Tidy reads up to the first NUL; a page with one is checked up to there.
    tidyParseString(doc, masked.constData());
    // The rest of its findings (missing end tags among them) come as the document is cleaned.
    tidyCleanAndRepair(doc);
    tidyRelease(doc);
    SortProblems(collected.problems);
    return collected.problems;
}
