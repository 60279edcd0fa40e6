// The page skeleton of the New Page dialog, apart from its window: values in, text out.
#pragma once

#include "markup/TableMarkup.h"

#include <QList>
#include <QString>

class SettingsStore;

struct PageValues {
    QString title;
    QString background;
    QString sound;            // no sound line when empty
    bool loopForever = false; // LOOP="infinite"
    int loop = 1;
    QList<ColourAttribute> colours;
};

QString PageMarkup(const PageValues &values, const SettingsStore &settings);

// The caret goes this many characters before the end of the page: the start of the empty line
// between the body's opening and closing tags.
constexpr int PageCaretFromEnd = 20;
