// SPDX-License-Identifier: GPL-3.0-or-later
// The JSP menu: its items, submenus and shortcuts. Each item inserts its fragment (the plain data in
// core/JspFragments.h) into the text box of the active editor window.
#pragma once

class QMenu;
class TextBox;
struct JspFragment;
struct Program;

// Fills the menu with its items and submenus.
void BuildJspMenu(QMenu *mnuJSP, Program &program);
// Replaces the box's selection with the fragment and sets the caret or selection it asks for.
void InsertJspFragment(TextBox *box, const JspFragment &fragment);
