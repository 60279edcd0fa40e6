// SPDX-License-Identifier: GPL-3.0-or-later
// The markup of the Table dialog, apart from its window: values in, text out. Built in one
// reserved string, since the largest table the boxes allow (999 by 999) is about 12 MB.
#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class TagCase;

struct ColourAttribute {
    QString prefix;               // " BGCOLOR=\"", before the tag case
    std::optional<QString> value; // what the list adds; nothing leaves the attribute out
};

struct TableValues {
    int rows = 5;
    int columns = 3;
    int border = 0;
    int padding = 1;
    int spacing = 2;
    QString contents;
    QString background;
    QList<ColourAttribute> colours;
};

// The largest table text inserted, in characters: beyond it the dialog says the table is too large.
// The boxes allow 999 by 999 cells, and the contents go into every cell, so a table can ask for
// far more memory than a page is worth.
constexpr qint64 MaxTableMarkupLength = 64 * 1024 * 1024;

// The length of the text TableMarkup builds for these values, computed without building it (and
// without overflow: a length beyond what 64 bits count is given as the largest they do).
qint64 TableMarkupLength(const TableValues &values, TagCase tagCase);
QString TableMarkup(const TableValues &values, TagCase tagCase);
