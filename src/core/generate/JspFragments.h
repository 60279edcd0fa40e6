// SPDX-License-Identifier: GPL-3.0-or-later
// The JSP menu's fragments as plain data, and where each leaves the caret or selection. The menu
// that offers them is built by BuildJspMenu (JspMenu.h). Fragments never follow the tag case.
#pragma once

#include <QString>

// What a fragment leaves behind it in the text box.
enum class JspCaret {
    BackFromEnd,     // the caret a fixed count back from the end of the insertion
    BeforeSelection, // wrapping: the caret just before the former selection
    SelectBack,      // a placeholder a fixed count back from the end selected
    AtEnd,           // the caret behind the insertion
};

struct JspFragment {
    QString prefix; // the whole text of a fragment that does not wrap
    QString suffix; // wrapping fragments only
    JspCaret caret = JspCaret::AtEnd;
    int back = 0;   // BackFromEnd and SelectBack
    int select = 0; // SelectBack
};

// The text that replaces the selection, with the caret as an offset from the insertion's start and
// the length then selected.
struct JspPlacement {
    QString text;
    int caret = 0;
    int selected = 0;
};

// The fragment of a JSP menu item, by the item's object name; nullptr for any other name.
const JspFragment *JspFragmentFor(const QString &menuName);
JspPlacement PlaceJspFragment(const JspFragment &fragment, const QString &selection);
