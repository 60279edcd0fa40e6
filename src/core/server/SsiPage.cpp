// SPDX-License-Identifier: GPL-3.0-or-later
// Server-side include directives as Apache 2.4's mod_include reads and runs them (with its legacy
// expression parser and `Options IncludesNOEXEC`): the directive syntax byte by byte, the
// conditional flags without a stack, errors in place, and nothing run. Values and expressions are
// SsiExpression's; reading files is ServerFiles'.
#include "core/server/SsiPage.h"

#include "core/server/SsiExpression.h"

#include <QFileInfo>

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

// The directive whose "<!--#" is at start.
Directive ParseDirective(const QByteArray &s, qsizetype start)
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

// One file's settings and conditional state; the variables are the whole page's.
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

    std::optional<QByteArray> variable(const QByteArray &name) const
    {
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
            if (!captures.any)
                return std::nullopt;
            return captures.groups[size_t(name[0] - '0')];
        }
        if (run.vars.contains(name))
            return run.vars.value(name);
        const ServerPageInput &in = run.input;
        if (name == "DATE_LOCAL" || name == "DATE_GMT")
            return SsiFormatTime(QDateTime::currentDateTime(), timeFormat, name == "DATE_GMT");
        if (name == "LAST_MODIFIED")
            return SsiFormatTime(in.lastModified, timeFormat, false);
        if (in.documentPath.isEmpty())
            return std::nullopt;
        if (name == "DOCUMENT_NAME")
            return QFileInfo(in.documentPath).fileName().toUtf8();
        if (name == "DOCUMENT_URI") {
            const QString root = run.files.root();
            QString uri = in.documentPath.startsWith(root + QLatin1Char('/')) ? in.documentPath.mid(root.size())
                                                                              : QFileInfo(in.documentPath).fileName();
            if (!uri.startsWith(QLatin1Char('/')))
                uri.prepend(QLatin1Char('/'));
            return uri.toUtf8();
        }
        return std::nullopt;
    }

    QByteArray substitute(const QByteArray &text) const
    {
        return SsiSubstitute(text, [this](const QByteArray &name) { return variable(name); });
    }

    // The file a `file` or `virtual` value names, and the folder it must stay in.
    std::optional<std::pair<QString, QString>> target(const QByteArray &tag, const QByteArray &value) const
    {
        const std::optional<QString> path = tag == "file" ? ServerFiles::FromFileAttribute(source.folder, value)
                                                          : run.files.fromUrlPath(source.folder, value);
        if (!path)
            return std::nullopt;
        return std::make_pair(*path, tag == "file" ? source.folder : run.files.root());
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
        const auto found = target(tag == "file" ? tag : QByteArray("virtual"), tried);
        const ServerPageKind kind =
            found ? ServerPageKindOf(found->first, true, run.input.everyPage) : ServerPageKind::None;
        failed = !found ||
                 !run.include(found->first, found->second, kind == ServerPageKind::Ssi ? kind : ServerPageKind::None);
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
            timeFormat = value;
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
            run.setVar(*var, *encoded);
        } else {
            return error();
        }
    }
}

void SsiFile::printenv()
{
    QByteArray text;
    auto line = [&](const QByteArray &name, const std::optional<QByteArray> &value) {
        if (value)
            text += SsiEscapeHtml(name) + '=' + SsiEscapeHtml(*value) + '\n';
    };
    for (const char *name : {"DATE_LOCAL", "DATE_GMT", "LAST_MODIFIED", "DOCUMENT_URI", "DOCUMENT_NAME"})
        if (!run.vars.contains(name))
            line(name, variable(name));
    for (const QByteArray &name : run.varOrder)
        line(name, run.vars.value(name));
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
    const std::optional<bool> value = SsiEvaluate(
        *arg->value, [this](const QByteArray &var) { return variable(var); }, captures);
    if (!value)
        return failed();
    printing = condTrue = *value;
    if (name == "if")
        ifNesting = 0;
}
} // namespace

void ProcessSsi(ServerPageRun &run, const ServerSource &source)
{
    SsiFile file{run, source};
    const QByteArray &text = source.text;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = FindStart(text, pos);
        if (file.printing)
            run.out.copy(text, pos, (start < 0 ? text.size() : start) - pos, source.label);
        if (start < 0)
            return;
        const Directive d = ParseDirective(text, start);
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
