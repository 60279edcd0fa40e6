// SPDX-License-Identifier: GPL-3.0-or-later
// Server-side include directives as Apache 2.4's mod_include reads and runs them (with its legacy
// expression parser and `Options IncludesNOEXEC`): the directive syntax byte by byte, the
// conditional flags without a stack, errors in place, and nothing run. Values and expressions are
// SsiExpression's; reading files is ServerFiles'.
#include "core/server/SsiPage.h"

#include "core/server/SsiExpression.h"

#include <QFileInfo>
#include <QUrl>

#include <cstring>

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const QByteArray StartSequence = QByteArrayLiteral("<!--#");

// The next "<!--#" at or after from, -1 when there is none. The C library's search is several times
// quicker than QByteArray::indexOf over a large page.
qsizetype FindStart(const QByteArray &s, qsizetype from)
{
    if (from >= s.size())
        return -1;
    const void *hit = ::memmem(s.constData() + from, size_t(s.size() - from), StartSequence.constData(),
                               size_t(StartSequence.size()));
    return hit ? static_cast<const char *>(hit) - s.constData() : -1;
}

struct Arg {
    std::optional<QByteArray> name; // none when the value came without one
    std::optional<QByteArray> value;
};

struct Directive {
    qsizetype start = 0;
    qsizetype end = 0;
    bool complete = false; // reached its "-->" before the end of the file
    bool error = false;    // no name, or a value without a name
    QByteArray name;
    QList<Arg> args;
};

bool IsTail(const QByteArray &s, qsizetype q)
{
    return q + 2 < s.size() && s[q] == '-' && s[q + 1] == '-' && s[q + 2] == '>';
}

// The directive whose "<!--#" is at start. lineFeeds: its values have LF for CR LF (the file's line
// breaks where the text has the text box's).
Directive ParseDirective(const QByteArray &s, qsizetype start, bool lineFeeds)
{
    Directive d;
    d.start = start;
    const qsizetype n = s.size();
    qsizetype q = start + StartSequence.size();
    const qsizetype nameStart = q;
    while (q < n && !IsSpace(s[q]) && !IsTail(s, q))
        ++q;
    if (q >= n)
        return d;
    d.name = s.mid(nameStart, q - nameStart).toLower();
    d.error = d.name.isEmpty();
    auto skipSpace = [&] {
        while (q < n && IsSpace(s[q]))
            ++q;
        return q < n;
    };
    while (true) {
        if (!skipSpace())
            return d;
        if (IsTail(s, q)) {
            d.end = q + 3;
            d.complete = true;
            return d;
        }
        Arg arg;
        char quote = '\0';
        if (s[q] == '"' || s[q] == '\'' || s[q] == '`') {
            quote = s[q++];
            d.error = true;
        } else {
            const qsizetype nameFrom = q;
            while (q < n && !IsSpace(s[q]) && s[q] != '=')
                ++q;
            if (q >= n)
                return d;
            arg.name = s.mid(nameFrom, q - nameFrom).toLower();
            d.error = d.error || arg.name->isEmpty();
            if (!skipSpace())
                return d;
            if (s[q] != '=') {
                d.args << arg;
                continue;
            }
            ++q;
            if (!skipSpace())
                return d;
            if (s[q] == '"' || s[q] == '\'' || s[q] == '`')
                quote = s[q++];
        }
        const qsizetype valueFrom = q;
        QByteArray raw;
        if (quote) {
            while (true) {
                if (q >= n)
                    return d;
                if (s[q] == '\\') {
                    if (q + 1 >= n)
                        return d;
                    q += s[q + 1] == quote ? 2 : 1;
                    continue;
                }
                if (s[q] == quote)
                    break;
                ++q;
            }
            raw = s.mid(valueFrom, q - valueFrom);
            raw.replace(QByteArray("\\") + quote, QByteArray(1, quote));
        } else {
            while (q < n && !IsSpace(s[q]))
                ++q;
            if (q >= n)
                return d;
            raw = s.mid(valueFrom, q - valueFrom);
        }
        ++q; // the closing quote or the white space that ended the value
        if (lineFeeds && raw.contains('\r'))
            raw.replace("\r\n", "\n");
        arg.value = raw;
        d.args << arg;
    }
}

// The named arguments with values, up to the first without one (where mod_include stops too).
QList<std::pair<QByteArray, QByteArray>> Tagged(const Directive &d)
{
    QList<std::pair<QByteArray, QByteArray>> pairs;
    for (const Arg &arg : d.args) {
        if (!arg.name || !arg.value)
            break;
        pairs.append({*arg.name, *arg.value});
    }
    return pairs;
}

// A value decoded then encoded by `decoding` and `encoding` lists; nullopt for an unknown way.
std::optional<QByteArray> Recode(const QByteArray &value, const QByteArray &decoding, const QByteArray &encoding)
{
    const std::optional<QByteArray> decoded = SsiDecode(value, decoding);
    return decoded ? SsiEncode(*decoded, encoding) : std::nullopt;
}

// The page's path from the site root as DOCUMENT_URI has it (its name alone when it lies outside).
QString DocumentUri(const QString &documentPath, const QString &root)
{
    QString uri = !root.isEmpty() && documentPath.startsWith(root + QLatin1Char('/'))
                      ? documentPath.mid(root.size())
                      : QFileInfo(documentPath).fileName();
    if (!uri.startsWith(QLatin1Char('/')))
        uri.prepend(QLatin1Char('/'));
    return uri;
}

// The request's variables as Apache's mod_include starts them for a page, in its order: those a
// preview can know. The host, the server and the client (HTTP_HOST, SERVER_NAME, REMOTE_ADDR...)
// stay unset, as do the program's own environment and DOCUMENT_PATH_INFO (a page has no path info).
void StartVariables(ServerPageRun &run)
{
    ServerVariables &vars = run.vars;
    const QString &path = run.input.documentPath;
    const QByteArray uri = path.isEmpty() ? QByteArray() : DocumentUri(path, run.files.root()).toUtf8();
    vars.set("REQUEST_METHOD", "GET");
    vars.set("QUERY_STRING", "");
    if (!path.isEmpty()) {
        vars.set("REQUEST_URI", QUrl::toPercentEncoding(QString::fromUtf8(uri), "/!$&'()*+,;=:@~"));
        vars.set("SCRIPT_NAME", uri);
    }
    for (const char *name : {"DATE_LOCAL", "DATE_GMT", "LAST_MODIFIED"})
        vars.set(name, {}, true);
    if (!path.isEmpty())
        vars.set("DOCUMENT_URI", uri);
    vars.set("DOCUMENT_ARGS", "");
    if (!path.isEmpty()) {
        vars.set("USER_NAME", {}, true);
        vars.set("DOCUMENT_NAME", QFileInfo(path).fileName().toUtf8());
    }
    run.varsStarted = true;
}

// One file's settings and conditional state; the variables are the whole request's.
struct SsiFile {
    SsiFile(ServerPageRun &run, const ServerSource &source) : run(run), source(source) {}
    ServerPageRun &run;
    const ServerSource &source;
    QByteArray errorText = ServerPageErrorText;
    QByteArray timeFormat = SsiDefaultTimeFormat;
    QByteArray undefinedEcho = "(none)";
    bool sizeInBytes = false;
    bool printing = true;
    bool condTrue = true;
    int ifNesting = 0;
    SsiCaptures captures;
    qsizetype at = 0; // where the directive being run starts

    void write(const QByteArray &text) { run.out.write(text, source.label, at); }
    void error() { write(errorText); }

    // A lazy variable's value, worked out in this file as the server works it out in the request
    // of the file that reads it first: the dates by this file's format (the page's time of change
    // whichever file asks, as on the server), the owner of this file.
    QByteArray lazyValue(const QByteArray &name) const
    {
        if (name == "DATE_LOCAL" || name == "DATE_GMT")
            return SsiFormatTime(run.requestTime, timeFormat, name == "DATE_GMT");
        if (name == "LAST_MODIFIED")
            return SsiFormatTime(run.input.lastModified, timeFormat, false);
        const QString owner = QFileInfo(source.canonical.isEmpty() ? source.path : source.canonical).owner();
        return owner.isEmpty() ? QByteArray("<unknown>") : owner.toUtf8();
    }

    // An entry's value, a lazy one worked out now and kept.
    const QByteArray &valueOf(ServerVariables::Entry &entry) const
    {
        if (entry.lazy) {
            entry.value = lazyValue(entry.name);
            entry.lazy = false;
        }
        return entry.value;
    }

    std::optional<QByteArray> variable(const QByteArray &name)
    {
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
            if (!captures.any)
                return std::nullopt;
            return captures.groups[size_t(name[0] - '0')];
        }
        ServerVariables::Entry *entry = run.vars.find(name);
        if (!entry)
            return std::nullopt;
        return valueOf(*entry);
    }

    QByteArray substitute(const QByteArray &text)
    {
        return SsiSubstitute(text, [this](const QByteArray &name) { return variable(name); });
    }

    // The file a `file` or `virtual` value names, and the folder it must stay in. A `virtual` URL
    // ending in "/" names the folder's index page.
    std::optional<std::pair<QString, QString>> target(const QByteArray &tag, const QByteArray &value) const
    {
        const bool file = tag == "file";
        std::optional<QString> path =
            file ? ServerFiles::FromFileAttribute(source.folder, value) : run.files.fromUrlPath(source.folder, value);
        if (!path)
            return std::nullopt;
        if (!file && ServerFiles::NamesFolder(value))
            path = ServerFiles::FolderIndex(*path);
        return std::make_pair(*path, file ? source.folder : run.files.root());
    }

    void run_(const Directive &d);
    void include(const Directive &d);
    void echo(const Directive &d);
    void config(const Directive &d);
    void fileInfo(const Directive &d, bool size);
    void set(const Directive &d);
    void printenv();
    void condition(const Directive &d);
};

void SsiFile::run_(const Directive &d)
{
    at = d.start;
    if (d.error) {
        if (printing)
            error();
        return;
    }
    const QByteArray &name = d.name;
    if (name == "if" || name == "elif" || name == "else" || name == "endif")
        return condition(d);
    if (!printing)
        return;
    const bool noArgs = d.args.isEmpty();
    if (name == "printenv")
        return noArgs ? printenv() : error();
    if (noArgs || name == "exec")
        return error();
    if (name == "include")
        include(d);
    else if (name == "echo")
        echo(d);
    else if (name == "config")
        config(d);
    else if (name == "fsize" || name == "flastmod")
        fileInfo(d, name == "fsize");
    else if (name == "set")
        set(d);
    else
        error();
}

void SsiFile::include(const Directive &d)
{
    bool failed = false;
    QByteArray tried;
    for (const auto &[tag, raw] : Tagged(d)) {
        if (tag != "file" && tag != "virtual" && tag != "onerror") {
            error();
            return;
        }
        // As Apache 2.4: "file" is always tried, "virtual" only while nothing has failed, "onerror"
        // only after a failure; the last one tried decides whether the error text follows.
        if ((tag == "virtual" && failed) || (tag == "onerror" && !failed))
            continue;
        tried = substitute(raw);
        const QByteArray &value = tried;
        const auto found = target(tag == "file" ? tag : QByteArray("virtual"), value);
        const ServerPageKind kind =
            found ? ServerPageKindOf(found->first, true, run.input.everyPage) : ServerPageKind::None;
        // A URL's query reaches the page it names; a file's name has none.
        const qsizetype mark = tag == "file" ? -1 : value.indexOf('?');
        failed = !found ||
                 !run.include(found->first, found->second, kind == ServerPageKind::Ssi ? kind : ServerPageKind::None,
                              mark < 0 ? std::nullopt : std::optional<QByteArray>(value.mid(mark + 1)));
    }
    if (failed) {
        run.failedIncludes.append({source.label, at, tried});
        error();
    }
}

void SsiFile::echo(const Directive &d)
{
    QByteArray encoding = "entity";
    QByteArray decoding = "none";
    for (const auto &[tag, raw] : Tagged(d)) {
        if (tag == "var") {
            const std::optional<QByteArray> value = variable(substitute(raw));
            if (!value) {
                write(undefinedEcho);
                continue;
            }
            // An unknown encoding is an error only once there is a value to encode.
            const std::optional<QByteArray> encoded = Recode(*value, decoding, encoding);
            if (!encoded)
                return error();
            write(*encoded);
        } else if (tag == "encoding" || tag == "decoding") {
            (tag == "encoding" ? encoding : decoding) = raw;
        } else {
            error();
            return;
        }
    }
}

void SsiFile::config(const Directive &d)
{
    for (const auto &[tag, raw] : Tagged(d)) {
        const QByteArray value = substitute(raw);
        if (tag == "errmsg") {
            errorText = value;
        } else if (tag == "echomsg") {
            undefinedEcho = value;
        } else if (tag == "timefmt") {
            // The file's own format (flastmod's), and the request's dates rewritten by it for
            // every file from here on, as the server rewrites them.
            timeFormat = value;
            run.vars.set("DATE_LOCAL", SsiFormatTime(run.requestTime, value, false));
            run.vars.set("DATE_GMT", SsiFormatTime(run.requestTime, value, true));
            run.vars.set("LAST_MODIFIED", SsiFormatTime(run.input.lastModified, value, false));
        } else if (tag == "sizefmt" && (value == "bytes" || value == "abbrev")) {
            sizeInBytes = value == "bytes";
        } else {
            error();
            return;
        }
    }
}

void SsiFile::fileInfo(const Directive &d, bool size)
{
    for (const auto &[tag, raw] : Tagged(d)) {
        const auto found = tag == "file" || tag == "virtual" ? target(tag, substitute(raw)) : std::nullopt;
        const std::optional<ServerFileInfo> info = found ? run.files.look(found->first, found->second) : std::nullopt;
        if (!info) {
            error();
            return;
        }
        if (size)
            write(sizeInBytes ? SsiSizeBytes(info->size) : SsiSizeAbbrev(info->size));
        else
            write(SsiFormatTime(info->modified, timeFormat, false));
    }
}

void SsiFile::set(const Directive &d)
{
    if (d.args.size() < 2)
        return error();
    std::optional<QByteArray> var;
    QByteArray encoding = "none";
    QByteArray decoding = "none";
    for (const auto &[tag, raw] : Tagged(d)) {
        if (tag == "var") {
            var = substitute(raw);
        } else if (tag == "decoding" || tag == "encoding") {
            (tag == "encoding" ? encoding : decoding) = raw;
        } else if (tag == "value" && var) {
            const std::optional<QByteArray> encoded = Recode(substitute(raw), decoding, encoding);
            if (!encoded)
                return error();
            run.vars.set(*var, *encoded);
        } else {
            return error();
        }
    }
}

void SsiFile::printenv()
{
    QByteArray text;
    for (ServerVariables::Entry &entry : run.vars.entries())
        text += SsiEscapeHtml(entry.name) + '=' + SsiEscapeHtml(valueOf(entry)) + '\n';
    write(text);
}

// if, elif, else and endif as mod_include keeps them: two flags and a count of the ifs met while
// not printing, no stack.
void SsiFile::condition(const Directive &d)
{
    const QByteArray &name = d.name;
    if (name == "if" && !printing) {
        ++ifNesting;
        return;
    }
    if (name != "if" && ifNesting) {
        ifNesting -= name == "endif" ? 1 : 0;
        return;
    }
    if (name == "else" || name == "endif") {
        if (!d.args.isEmpty()) {
            if (printing || name == "endif")
                error();
            return;
        }
        const bool print = name == "endif" || !condTrue;
        printing = print;
        condTrue = condTrue || print;
        return;
    }
    // A malformed if or elif gives the error text and prints nothing up to the next else or endif,
    // as Apache 2.4 does.
    auto failed = [this] {
        error();
        printing = false;
        condTrue = true;
    };
    const Arg *arg = d.args.size() == 1 ? &d.args[0] : nullptr;
    if (!arg || arg->name != QByteArray("expr") || !arg->value)
        return failed();
    if (name == "elif" && condTrue) {
        printing = false;
        return;
    }
    QStringList problems;
    const std::optional<bool> value = SsiEvaluate(
        *arg->value, [this](const QByteArray &var) { return variable(var); }, captures,
        [this](const QByteArray &path) {
            const std::optional<QString> file = run.files.fromUrlPath(source.folder, path);
            return file && run.files.mayRequest(*file);
        },
        &problems);
    for (const QString &problem : problems)
        run.out.note(source.label, at, problem);
    if (!value)
        return failed();
    printing = condTrue = *value;
    if (name == "if")
        ifNesting = 0;
}
} // namespace

void ProcessSsi(ServerPageRun &run, const ServerSource &source, const std::optional<QByteArray> &query)
{
    if (!run.varsStarted)
        StartVariables(run);
    // A page included by a URL with a query sees it, and so does the rest of the request after it.
    if (query) {
        run.vars.set("QUERY_STRING", *query);
        run.vars.set("QUERY_STRING_UNESCAPED", SsiUnescapedQuery(*query));
    }
    // The top document's text is the text box's, CR LF whatever its file has.
    const bool lineFeeds = run.input.lineFeedsOnly && run.chain.size() == 1;
    SsiFile file{run, source};
    const QByteArray &text = source.text;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = FindStart(text, pos);
        if (file.printing)
            run.out.copy(text, pos, (start < 0 ? text.size() : start) - pos, source.label);
        if (start < 0)
            return;
        const Directive d = ParseDirective(text, start, lineFeeds);
        if (!d.complete) {
            // An unfinished directive at the end of the file: the error text, and the rest is gone.
            file.at = start;
            if (file.printing)
                file.error();
            return;
        }
        file.run_(d);
        pos = d.end;
    }
}
