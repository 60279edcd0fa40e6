// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/Indentation.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <editorconfig/editorconfig.h>

#include <memory>

// Finds the unit of indentation for a page and applies it. EditorConfigIndent asks the
// EditorConfig library and gives nothing when no usable indent_style comes back; PageIndent judges
// the text's own lines instead and always gives a unit, by default a tab. Both fill an IndentUnit,
// which IndentDeeper takes together with a line's present indentation to build the next level. Its
// tabWidth must not be 0, as columns are divided by it.
std::optional<IndentUnit> EditorConfigIndent(const QString &filePath)
{
    if (!QDir::isAbsolutePath(filePath))
        return std::nullopt;
    const std::unique_ptr<void, int (*)(editorconfig_handle)> handle(editorconfig_handle_init(),
                                                                     editorconfig_handle_destroy);
    if (!handle || editorconfig_parse(QFile::encodeName(QDir::cleanPath(filePath)).constData(), handle.get()) != 0)
        return std::nullopt;
    QHash<QByteArray, QByteArray> values;
    const int count = editorconfig_handle_get_name_value_count(handle.get());
    for (int i = 0; i < count; ++i) {
        const char *name = nullptr;
        const char *value = nullptr;
        editorconfig_handle_get_name_value(handle.get(), i, &name, &value);
        if (name && value)
            values.insert(QByteArray(name).toLower(), QByteArray(value).toLower());
    }
    const QByteArray style = values.value("indent_style");
    if (style != "tab" && style != "space")
        return std::nullopt;
    // Only 1 to 16 counts as a width; a missing key, a word such as "tab" or a larger number gives
    // nothing, so the fallbacks below apply.
    auto number = [&](const char *key) {
        bool ok = false;
        const int n = values.value(key).toInt(&ok);
        return ok && n > 0 && n <= 16 ? std::optional<int>(n) : std::nullopt;
    };
    IndentUnit unit;
    unit.tabs = style == "tab";
    // The library makes tab_width follow indent_size, and indent_size "tab" follow tab_width.
    unit.tabWidth = number("tab_width").value_or(8);
    unit.size = number("indent_size").value_or(unit.tabs || values.value("indent_size") == "tab" ? unit.tabWidth : 4);
    return unit;
}

IndentUnit PageIndent(QByteArrayView text, qsizetype reach)
{
    text = text.first(std::min(text.size(), reach));
    IndentUnit unit;
    int tabLines = 0, spaceLines = 0;
    QHash<int, int> steps; // step in spaces from a line to the next deeper one: how often
    int previous = 0;      // columns of the last indented-with-spaces (or unindented) line
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        at = end + 1;
        qsizetype blank = 0;
        bool tab = false, space = false;
        while (blank < line.size() && (line[blank] == ' ' || line[blank] == '\t')) {
            (line[blank] == '\t' ? tab : space) = true;
            ++blank;
        }
        if (blank == line.size() || line[blank] == '\r')
            continue; // a blank line says nothing
        if (tab && space)
            unit.mixes = true;
        if (tab) {
            ++tabLines;
            continue;
        }
        const int columns = int(blank);
        if (space)
            ++spaceLines;
        // Only a step deeper is counted: lines at 0, 2, 4, 0 and 2 columns give a step of 2 three
        // times.
        if (columns > previous)
            ++steps[columns - previous];
        previous = columns;
    }
    if (tabLines >= spaceLines || steps.isEmpty())
        return unit;
    int best = 0, seen = 0;
    // A QHash has no fixed order, so a tie goes to the smaller step to give the same answer each
    // time.
    for (auto s = steps.cbegin(); s != steps.cend(); ++s)
        if (s.value() > seen || (s.value() == seen && s.key() < best)) {
            best = s.key();
            seen = s.value();
        }
    unit.tabs = false;
    unit.size = best;
    return unit;
}

QByteArray IndentDeeper(QByteArrayView indent, const IndentUnit &unit)
{
    const bool tabs = indent.contains('\t');
    const bool spaces = indent.contains(' ');
    if (unit.mixes || (!tabs && !spaces) || (unit.tabs ? !spaces : !tabs))
        return indent.toByteArray() + unit.text();
    int columns = 0;
    // A tab runs to the next multiple of tabWidth: at width 4, two spaces and a tab make 4
    // columns, not 6.
    for (char c : indent)
        columns = c == '\t' ? (columns / unit.tabWidth + 1) * unit.tabWidth : columns + 1;
    columns += unit.tabs ? unit.tabWidth : unit.size;
    // With tabs 8 wide, 8 spaces become 16 columns and so two tabs, while 4 spaces become 12 and
    // stay spaces.
    if (unit.tabs && columns % unit.tabWidth == 0)
        return QByteArray(columns / unit.tabWidth, '\t');
    return QByteArray(columns, ' ');
}
