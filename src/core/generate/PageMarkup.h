// SPDX-License-Identifier: GPL-3.0-or-later
// The page skeleton of the New Page dialog, apart from its window: values in, text out.
#pragma once

#include "core/generate/TableMarkup.h"

#include <QList>
#include <QString>

enum class TagCase;

struct PageValues {
    QString title;
    QString background;
    QString sound;            // no sound line when empty
    bool loopForever = false; // LOOP="infinite"
    int loop = 1;
    QList<ColourAttribute> colours;
};

QString PageMarkup(const PageValues &values, TagCase tagCase);

// The caret goes this many characters before the end of the page: the start of the empty line
// between the body's opening and closing tags.
constexpr int PageCaretFromEnd = 20;
