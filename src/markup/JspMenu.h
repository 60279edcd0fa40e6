// The JSP menu of an editor window: its items, submenus and shortcuts. Each item inserts its
// fragment (JspFragments.h) into the text box of the window that owns the menu.
#pragma once

#include <QKeySequence>
#include <QList>

class QMenu;
class TextBox;

// Fills the menu; the items' shortcuts are added to ownKeys so the text box leaves them to the menu.
void BuildJspMenu(QMenu *mnuJSP, TextBox *target, QList<QKeySequence> &ownKeys);
