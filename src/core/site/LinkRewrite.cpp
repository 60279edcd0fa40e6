// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/site/LinkRewrite.h"

#include "core/files/FileKinds.h"
#include "core/generate/LinkPath.h"
#include "core/server/SiteRoot.h"
#include "core/text/TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace
{
// An address as the patterns find it, in characters of the text.
struct Found {
    qsizetype start = 0, end = 0;         // the whole value, quotes left out
    qsizetype nameStart = 0, nameEnd = 0; // the attribute's name
    enum class Kind { Attribute, IncludeFile, Style } kind = Kind::Attribute;
    bool bare = false; // unquoted
};

// Group 1 is the attribute name; groups 2, 3 and 4 are its value in double quotes, single quotes
// or none, and findAddresses relies on that numbering. The look-behind rejects longer names that
// merely end in one of these words, so data-src and xlink:href do not match. A quoted value cannot
// run over a line break.
const QRegularExpression &AttributePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![\\w.:-])(href|src|action|background|file|virtual|page)\\s*=\\s*"
                       "(?:\"([^\"\\r\\n]*)\"|'([^'\\r\\n]*)'|([^\\s\"'<>`=]+))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Groups 1 to 3 are the double-quoted, single-quoted and bare value. This also catches the @import
// url(...) form, which ImportPattern leaves alone.
const QRegularExpression &UrlPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\burl\\(\\s*(?:\"([^\"\\r\\n]*)\"|'([^'\\r\\n]*)'|([^\\s\"'()]*))\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Only the quoted form of @import, with the value in group 1 or 2.
const QRegularExpression &ImportPattern()
{
    static const QRegularExpression pattern(QStringLiteral("@import\\s+(?:\"([^\"\\r\\n]*)\"|'([^'\\r\\n]*)')"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Compares without regard to case and requires the word to end there: "include" matches in
// "include file" but not in "includes" or "include_x". The end of the text also ends the word.
bool startsWithWord(const QString &text, qsizetype at, QLatin1String word)
{
    if (QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = at + word.size();
    return after >= text.size() || !(text[after].isLetterOrNumber() || text[after] == QLatin1Char('_'));
}

// Whether an attribute of this name at this place names a file: inside an HTML tag (href, src,
// action, background), an SSI include, fsize or flastmod (file, virtual), a JSP include directive
// (file) or a jsp:include or jsp:forward (page). A file="" of SSI is relative to the page only.
std::optional<Found::Kind> attributeKind(const QString &text, qsizetype at, const QString &name)
{
    // The nearest "<" before the name decides which syntax applies. If that construct's closing
    // mark comes before the name, the match is ordinary text between tags and is dropped.
    const qsizetype open = text.lastIndexOf(QLatin1Char('<'), at);
    if (open < 0)
        return std::nullopt;
    auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    auto closedBefore = [&](QLatin1String end) {
        const qsizetype close = text.indexOf(end, open);
        return close >= 0 && close < at;
    };
    // The two directive forms are tested before the tag check because they end in "-->" and "%>",
    // not at the first ">".
    if (QStringView(text).mid(open, 5) == QLatin1String("<!--#")) {
        if (closedBefore(QLatin1String("-->")))
            return std::nullopt;
        const bool directive = startsWithWord(text, open + 5, QLatin1String("include")) ||
                               startsWithWord(text, open + 5, QLatin1String("fsize")) ||
                               startsWithWord(text, open + 5, QLatin1String("flastmod"));
        if (!directive)
            return std::nullopt;
        if (is("file"))
            return Found::Kind::IncludeFile;
        return is("virtual") ? std::optional(Found::Kind::Attribute) : std::nullopt;
    }
    if (QStringView(text).mid(open, 3) == QLatin1String("<%@")) {
        if (closedBefore(QLatin1String("%>")))
            return std::nullopt;
        // White space may stand between "<%@" and the directive's name.
        qsizetype word = open + 3;
        while (word < text.size() && text[word].isSpace())
            ++word;
        return startsWithWord(text, word, QLatin1String("include")) && is("file")
                   ? std::optional(Found::Kind::Attribute)
                   : std::nullopt;
    }
    if (closedBefore(QLatin1String(">")))
        return std::nullopt;
    // These tags also start with a letter, so they must be handled before the general tag rule,
    // which would accept href or src but not page.
    if (startsWithWord(text, open + 1, QLatin1String("jsp:include")) ||
        startsWithWord(text, open + 1, QLatin1String("jsp:forward")))
        return is("page") ? std::optional(Found::Kind::Attribute) : std::nullopt;
    // A letter must follow "<", which rules out closing tags, comments and scripting blocks.
    if (open + 1 >= text.size() || !text[open + 1].isLetter())
        return std::nullopt;
    return is("href") || is("src") || is("action") || is("background") ? std::optional(Found::Kind::Attribute)
                                                                       : std::nullopt;
}

// The number of the first group that took part in the match, or -1. An empty quoted value still
// counts, since its start is a valid position. A group the pattern does not have reports -1 too,
// so one call with count 3 serves both UrlPattern and ImportPattern.
int valueGroup(const QRegularExpressionMatch &m, int first, int count)
{
    for (int group = first; group < first + count; ++group)
        if (m.capturedStart(group) >= 0)
            return group;
    return -1;
}

// Runs the three patterns over the whole text, then merges their results into one list sorted by
// position without overlaps. referencesOf filters and trims what comes out, so values here may
// still be empty, computed or external.
QList<Found> findAddresses(const QString &text)
{
    QList<Found> found;
    for (auto it = AttributePattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto kind = attributeKind(text, m.capturedStart(0), m.captured(1));
        const int group = valueGroup(m, 2, 3);
        if (!kind || group < 0)
            continue;
        // Group 4 is the unquoted alternative of AttributePattern.
        found.append(
            {m.capturedStart(group), m.capturedEnd(group), m.capturedStart(1), m.capturedEnd(1), *kind, group == 4});
    }
    for (const QRegularExpression *pattern : {&UrlPattern(), &ImportPattern()}) {
        for (auto it = pattern->globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int group = valueGroup(m, 1, 3);
            if (group < 0)
                continue;
            // A style address has no attribute name, so both name offsets are set to the start of
            // the match.
            found.append({m.capturedStart(group), m.capturedEnd(group), m.capturedStart(0), m.capturedStart(0),
                          Found::Kind::Style, group == 3});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.start < b.start; });
    // One address is found once (a url() inside an attribute's value is the attribute's).
    QList<Found> apart;
    // With background="url(a.png)" the attribute's value starts first and ends after a.png, so the
    // inner url() starts before that end and is dropped. LinkEdits needs this separation, as its
    // edits must not overlap.
    for (const Found &f : found)
        if (apart.isEmpty() || f.start >= apart.last().end)
            apart.append(f);
    return apart;
}

// UTF-8 byte offsets of character offsets of a text, asked for in rising order.
class ByteOffsets
{
public:
    // Keeps a reference to the text, which must outlive this object.
    explicit ByteOffsets(const QString &text) : m_text(text) {}
    // Continues from the last position asked for, so a series of rising offsets costs one pass
    // over the text. In "é/a" the offset of character 2 is byte 3, since "é" takes two bytes.
    qsizetype of(qsizetype at)
    {
        // A request behind the current position starts again from the beginning: slower, but still
        // correct.
        if (at < m_char)
            m_char = m_byte = 0;
        while (m_char < at) {
            const char16_t c = m_text[m_char].unicode();
            if (c < 0x80) {
                m_byte += 1;
            } else if (c < 0x800) {
                m_byte += 2;
            } else if (QChar::isHighSurrogate(c) && m_char + 1 < m_text.size() &&
                       QChar::isLowSurrogate(m_text[m_char + 1].unicode())) {
                // A surrogate pair is two characters of the QString but one four-byte sequence in
                // UTF-8, so the low half is skipped here.
                m_byte += 4;
                ++m_char;
            } else {
                m_byte += 3;
            }
            ++m_char;
        }
        return m_byte;
    }

private:
    const QString &m_text;
    qsizetype m_char = 0, m_byte = 0;
};

// Whether the value holds a character that marks scripting or a variable, as in "<%= x %>" or
// "${x}". Such an address is only known when the page runs, so referencesOf leaves it out. A
// backslash has the same effect.
bool computed(const QString &path)
{
    for (QChar c : path)
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('$') || c == QLatin1Char('{') ||
            c == QLatin1Char('}') || c == QLatin1Char('\\'))
            return true;
    return false;
}

// Percent escapes are undone so that paths can be compared with real file names: "my%20page.html"
// becomes "my page.html".
QString decoded(const QString &written)
{
    return QUrl::fromPercentEncoding(written.toUtf8());
}

// Where a path written in a file of folder leads, in the site at root.
std::optional<QString> resolve(const QString &written, LinkReference::Form form, const QString &folder,
                               const QString &root)
{
    const QString value = decoded(written);
    // cleanPath resolves "." and ".." and folds the double slash that a value starting with "/"
    // produces. In folder /s/a with root /s, "../b.html" gives /s/b.html, while "../../b.html"
    // leaves the root and gives nothing.
    const QString path =
        QDir::cleanPath((form == LinkReference::Form::FromRoot ? root : folder) + QLatin1Char('/') + value);
    if (!PathInside(path, root))
        return std::nullopt;
    // An SSI file="" may not leave its page's folder, even when the target is still inside the
    // site.
    if (form == LinkReference::Form::FromPage && !PathInside(path, folder))
        return std::nullopt;
    return path;
}

// The names between top and path; path must be top itself or lie below it. The root "/" already
// ends in its slash, so only one character is cut there instead of the length plus one.
QStringList segmentsBelow(const QString &path, const QString &top)
{
    if (path == top)
        return {};
    return path.mid(top == QLatin1String("/") ? 1 : top.size() + 1).split(QLatin1Char('/'));
}

// The path from folder to target, both inside root, as segments ("..", names).
QStringList relativeSegments(const QString &target, const QString &folder, const QString &root)
{
    const QStringList from = segmentsBelow(folder, root);
    const QStringList to = segmentsBelow(target, root);
    qsizetype shared = 0;
    // The shared leading folders are skipped, then each remaining folder of the start costs one
    // "..". With root /s, from /s/a/b to /s/a/c/x.html one folder is shared and the result is
    // "..", "c", "x.html". A target equal to the folder gives an empty list.
    while (shared < from.size() && shared < to.size() && from[shared] == to[shared])
        ++shared;
    QStringList link;
    for (qsizetype i = shared; i < from.size(); ++i)
        link << QStringLiteral("..");
    for (qsizetype i = shared; i < to.size(); ++i)
        link << to[i];
    return link;
}

// Escapes every UTF-8 byte as two upper-case hex digits, whatever the character: "é" becomes
// %C3%A9. The cast to unsigned keeps bytes from 0x80 up from turning into large negative numbers.
QString percentEscaped(const QString &text)
{
    QString escaped;
    for (const char byte : text.toUtf8())
        escaped += QStringLiteral("%%1").arg(uint(static_cast<unsigned char>(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return escaped;
}

// A name the address did not have before, escaped as a link's path segment; characters the file
// cannot hold, and in an unquoted url() the brackets, as %XX escapes.
QString escapedName(const QString &name, const HoldsText &holds, bool bareStyle)
{
    const QString link = EscapeLinkSegment(name);
    QString out;
    for (qsizetype i = 0; i < link.size(); ++i) {
        // A surrogate pair is taken as one unit, because neither half can be encoded or tested by
        // holds on its own.
        qsizetype length = link[i].isHighSurrogate() && i + 1 < link.size() ? 2 : 1;
        const QString c = link.mid(i, length);
        i += length - 1;
        // An empty holds means the encoding takes every character. Brackets and the single quote
        // would end or break an unquoted url(), as UrlPattern's bare group shows.
        if ((holds && !holds(c)) ||
            (bareStyle && (c == QLatin1String("(") || c == QLatin1String(")") || c == QLatin1String("'"))))
            out += percentEscaped(c);
        else
            out += c;
    }
    return out;
}

QString folderOf(const QString &filePath)
{
    return QFileInfo(filePath).path();
}
} // namespace

QString MovedPath(const QString &path, const SiteMove &move)
{
    if (path == move.from)
        return move.to;
    if (IsMoved(path, move))
        return move.to + path.mid(move.from.size());
    return path;
}

bool IsMoved(const QString &path, const SiteMove &move)
{
    return PathInside(path, move.from);
}

namespace
{
// A reference together with what LinkEdits needs for escaping but the public LinkReference does
// not carry.
struct FoundReference {
    LinkReference reference;
    bool bare = false;
    Found::Kind kind = Found::Kind::Attribute;
};

// Takes each address findAddresses reports, trims it to its path, drops those that are not fixed
// paths inside the site, resolves the rest and converts their positions from characters to UTF-8
// bytes. filePath and root must already be clean, as both callers make them.
QList<FoundReference> referencesOf(const QByteArray &utf8, const QString &filePath, const QString &root)
{
    const QString text = QString::fromUtf8(utf8);
    const QString folder = folderOf(filePath);
    // A script's relative addresses resolve against the page that runs it, which is not known here.
    const bool relativeOnesToo = !IsScriptFile(QFileInfo(filePath).fileName());
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    QList<FoundReference> references;
    ByteOffsets bytes(text);
    for (const Found &f : findAddresses(text)) {
        qsizetype start = f.start, end = f.end;
        // White space around the path and any query or fragment stay outside start and end, so an
        // edit leaves them as they were. For " a.html?x=1#top" only "a.html" is covered.
        while (start < end && text[start].isSpace())
            ++start;
        for (qsizetype i = start; i < end; ++i)
            if (text[i] == QLatin1Char('?') || text[i] == QLatin1Char('#')) {
                end = i;
                break;
            }
        while (end > start && text[end - 1].isSpace())
            --end;
        const QString written = text.mid(start, end - start);
        // A value such as "#top" is empty by now and refers to the page itself. "//" begins an
        // address on another host, and the scheme test drops "mailto:" and the like.
        if (written.isEmpty() || computed(written) || written.startsWith(QLatin1String("//")) ||
            scheme.match(written).hasMatch())
            continue;
        LinkReference r;
        // Tested on the decoded text, so a leading slash written as %2F also counts as from the
        // root.
        const bool fromRoot = decoded(written).startsWith(QLatin1Char('/'));
        if (f.kind == Found::Kind::IncludeFile)
            r.form = fromRoot ? LinkReference::Form::FromRoot : LinkReference::Form::FromPage;
        else
            r.form = fromRoot ? LinkReference::Form::FromRoot : LinkReference::Form::Relative;
        if (f.kind == Found::Kind::IncludeFile && fromRoot)
            continue; // the server refuses it
        if (!relativeOnesToo && !fromRoot)
            continue;
        const std::optional<QString> target = resolve(written, r.form, folder, root);
        if (!target)
            continue;
        // Names come before their values, so asking in this order keeps ByteOffsets moving
        // forward.
        r.nameStart = bytes.of(f.nameStart);
        r.nameEnd = bytes.of(f.nameEnd);
        r.start = bytes.of(start);
        r.end = bytes.of(end);
        r.written = written;
        r.trailingSlash = written.endsWith(QLatin1Char('/'));
        r.target = *target;
        references.append({r, f.bare, f.kind});
    }
    return references;
}
} // namespace

QList<LinkReference> LinkReferences(const QByteArray &utf8, const QString &filePath, const QString &root)
{
    QList<LinkReference> references;
    for (const FoundReference &f : referencesOf(utf8, QDir::cleanPath(filePath), QDir::cleanPath(root)))
        references.append(f.reference);
    return references;
}

// Each reference is resolved from the file's old place, its target is mapped through the move, and
// the address is rewritten only if it would no longer reach that target from the file's new place.
// Edits come out in text order, as ApplyEdits requires.
QList<LinkEdit> LinkEdits(const QByteArray &utf8, const QString &filePath, const QString &rootFolder,
                          const SiteMove &move, const HoldsText &holds)
{
    const QString file = QDir::cleanPath(filePath);
    const QString root = QDir::cleanPath(rootFolder);
    // The file itself may be moving, in which case even links to files that stay put can change.
    const QString newFolder = folderOf(MovedPath(file, move));
    QList<LinkEdit> edits;
    for (const FoundReference &f : referencesOf(utf8, file, root)) {
        const LinkReference &r = f.reference;
        const QString newTarget = MovedPath(r.target, move);
        // A root path does not depend on where the file lies, so only a moved target matters. The
        // other forms are resolved again from the new folder: when a page and its image move
        // together inside one folder, "img/a.png" still fits and is skipped.
        if (r.form == LinkReference::Form::FromRoot) {
            if (newTarget == r.target)
                continue;
        } else if (resolve(r.written, r.form, newFolder, root) == std::optional(newTarget)) {
            continue;
        }
        // The names the address had keep their spelling.
        QHash<QString, QString> spelling;
        // Maps each decoded name to its written form, so that "my%20docs" is reused as it stands
        // when "my docs" turns up in the new path.
        for (const QString &segment : r.written.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            spelling.insert(decoded(segment), segment);
        const QStringList segments = r.form == LinkReference::Form::FromRoot
                                         ? segmentsBelow(newTarget, root)
                                         : relativeSegments(newTarget, newFolder, root);
        QStringList link;
        for (const QString &segment : segments) {
            if (segment == QLatin1String(".."))
                link << segment;
            else if (const auto same = spelling.constFind(segment); same != spelling.constEnd())
                link << *same;
            else
                link << escapedName(segment, holds, f.bare && f.kind == Found::Kind::Style);
        }
        QString path = link.join(QLatin1Char('/'));
        if (r.form == LinkReference::Form::FromRoot) {
            path.prepend(QLatin1Char('/'));
        } else if (path.isEmpty()) {
            // The target is the file's own folder. An empty address would mean the page itself, so
            // the folder is written as "./".
            path = QStringLiteral("./");
        } else if (r.written.startsWith(QLatin1String("./")) && !path.startsWith(QLatin1String(".."))) {
            // A leading "./" is kept as a habit of the written form, but is pointless before "..".
            path.prepend(QLatin1String("./"));
        }
        // The clean target has lost its final slash, so it is put back here. The root "/" and "./"
        // already end in one.
        if (r.trailingSlash && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');

        LinkEdit edit{r.start, r.end, path.toUtf8()};
        // An SSI file="" cannot climb above its page: it becomes a virtual="" relative to the page.
        if (r.form == LinkReference::Form::FromPage && path.startsWith(QLatin1String(".."))) {
            // The edit now starts at the attribute's name and still ends at the path's end. The
            // bytes between them, the equals sign and opening quote, are copied, so file="inc.txt"
            // can become virtual="../inc.txt". An all-capitals FILE becomes VIRTUAL.
            const QByteArray name = utf8.mid(r.nameStart, r.nameEnd - r.nameStart);
            edit.start = r.nameStart;
            edit.text = (name == name.toUpper() ? QByteArray("VIRTUAL") : QByteArray("virtual")) +
                        utf8.mid(r.nameEnd, r.start - r.nameEnd) + edit.text;
        }
        edits.append(edit);
    }
    return edits;
}

// Copies the stretches between edits and puts each replacement in its place. Edits must be in
// rising order, apart and within the text, because all their offsets refer to the original bytes
// and sliced requires a valid range.
QByteArray ApplyEdits(const QByteArray &utf8, const QList<LinkEdit> &edits)
{
    QByteArray out;
    // Room for the original plus some growth for each edit; a longer result still fits, as the
    // array grows.
    out.reserve(utf8.size() + 64 * edits.size());
    qsizetype at = 0;
    for (const LinkEdit &edit : edits) {
        out += QByteArrayView(utf8).sliced(at, edit.start - at);
        out += edit.text;
        at = edit.end;
    }
    out += QByteArrayView(utf8).sliced(at);
    return out;
}

// Valid UTF-8 is edited directly. Any other file is decoded, edited as UTF-8 and encoded again,
// but only after a test that this round trip loses nothing. When there are no edits the original
// bytes are returned untouched.
FileLinkUpdate UpdateFileLinks(const QByteArray &file, const QString &filePath, const QString &root,
                               const SiteMove &move)
{
    FileLinkUpdate update;
    static const QByteArray Bom("\xEF\xBB\xBF");
    if (IsValidUtf8(file)) {
        // The mark is cut off before the search and put back afterwards, so the edits' offsets
        // count from the text behind it.
        const qsizetype mark = file.startsWith(Bom) ? Bom.size() : 0;
        const QByteArray text = file.mid(mark);
        // A file of plain ASCII stays so: whatever encoding it declares, escapes read the same in all.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        const HoldsText holds = ascii ? HoldsText([](const QString &s) {
            return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
        })
                                      : HoldsText();
        const QList<LinkEdit> edits = LinkEdits(text, filePath, root, move, holds);
        update.links = int(edits.size());
        update.bytes = edits.isEmpty() ? file : file.left(mark) + ApplyEdits(text, edits);
        return update;
    }
    const TextFormat format = ReadDocumentText(file).format;
    const Encoding &encoding = format.encoding;
    // The length of the byte-order mark depends on the encoding, so it is found by encoding the
    // mark's character.
    const QByteArray mark = format.byteOrderMark ? encoding.encode(QStringLiteral("\uFEFF")) : QByteArray();
    const QByteArray raw = file.mid(mark.size());
    const QString text = encoding.decode(raw);
    // Bytes the encoding cannot reproduce would be altered all over the file, not just in the
    // links. The file is then returned as it was, with an error and no links counted.
    if (!file.startsWith(mark) || encoding.encode(text) != raw) {
        update.error = QStringLiteral("its bytes do not read back the same in its encoding (") + encoding.name() +
                       QLatin1Char(')');
        update.bytes = file;
        return update;
    }
    const QByteArray utf8 = text.toUtf8();
    // Names with characters outside the encoding are written as escapes, so encoding the edited
    // text again does not lose them.
    const QList<LinkEdit> edits =
        LinkEdits(utf8, filePath, root, move, [&encoding](const QString &s) { return encoding.holds(s); });
    update.links = int(edits.size());
    update.bytes = edits.isEmpty() ? file : mark + encoding.encode(QString::fromUtf8(ApplyEdits(utf8, edits)));
    return update;
}

bool MayNameMoved(const QByteArray &file, const SiteMove &move)
{
    // In UTF-16 a zero byte accompanies each ASCII character, so the plain byte search below would
    // miss the name.
    if (file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF"))
        return true;
    const QString name = QFileInfo(move.from).fileName();
    QString longest, run;
    // The added null character ends the last run, so it is compared like the others. For
    // "caféteria" the runs are "caf" and "teria", and "teria" is searched for. Characters a link
    // would escape also end a run, since the file may hold them in either form.
    for (QChar c : name + QChar(0)) {
        if (c.unicode() > 0 && c.unicode() < 0x80 && EscapeLinkSegment(QString(c)) == QString(c)) {
            run += c;
            continue;
        }
        if (run.size() > longest.size())
            longest = run;
        run.clear();
    }
    // Without a usable run nothing can be ruled out, so the file has to be read.
    return longest.isEmpty() || file.contains(longest.toLatin1());
}

QString LinkQuestion(int links, int files)
{
    // The singular is used for exactly 1, so 1 and 3 give "Update 1 link in 3 files?".
    auto count = [](int n, const char *one, const char *many) {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    return QStringLiteral("Update ") + count(links, "link", "links") + QStringLiteral(" in ") +
           count(files, "file", "files") + QLatin1Char('?');
}

QString LinkFileList(const QStringList &files, const QString &root, int maxShown)
{
    QStringList lines;
    // A file in the root loses the root and the slash after it. The root itself, or a path outside
    // it, is shown in full.
    for (const QString &file : files.mid(0, maxShown))
        lines << QDir::toNativeSeparators(PathInside(file, root) && file != root ? file.mid(root.size() + 1) : file);
    // With 25 files and a limit of 20, the last line reads "and 5 more"; at exactly 20 there is no
    // such line.
    if (files.size() > maxShown)
        lines << QStringLiteral("and %1 more").arg(files.size() - maxShown);
    return lines.join(QStringLiteral("\r\n"));
}
