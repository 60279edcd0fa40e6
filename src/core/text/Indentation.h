// SPDX-License-Identifier: GPL-3.0-or-later
// The indentation a page is written in, so that what the editor indents for the user matches it:
// from the site's or folder's .editorconfig (read by the EditorConfig library, whose line-break and
// charset settings the program does not use: its own rules for those stand), else from the
// page's own lines, else a tab. Where Enter indents is MarkupContext's; the editor's
// MarkupCompletion picks the unit and writes it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct IndentUnit {
    bool tabs = true;
    int size = 1;       // columns of one level when indented with spaces
    int tabWidth = 8;   // columns a tab stands for
    bool mixes = false; // the page already has lines whose indentation mixes tabs and spaces
    QByteArray text() const { return tabs ? QByteArray("\t") : QByteArray(size, ' '); }
    bool operator==(const IndentUnit &) const = default;
};

// The unit .editorconfig files give the file at filePath (an absolute path; the file need not
// exist), none when they set no indent_style or are not there.
std::optional<IndentUnit> EditorConfigIndent(const QString &filePath);

// The unit the page's lines are indented by: tabs when most indented lines start with one, else
// the step in spaces seen most often between a line and the next one deeper; a tab when no line
// is indented. Reads at most the first `reach` bytes.
IndentUnit PageIndent(QByteArrayView text, qsizetype reach = 1 << 20);

// The indentation one unit deeper than indent. It stays in one kind of white space: spaces after
// spaces and tabs after tabs in the unit's kind; an indentation of the other kind is written anew
// in the unit's kind when its width allows, else in spaces. A page that mixes them already gets
// the unit added as it is.
QByteArray IndentDeeper(QByteArrayView indent, const IndentUnit &unit);
