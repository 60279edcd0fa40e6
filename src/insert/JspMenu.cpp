// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/JspMenu.h"

#include "core/generate/JspFragments.h"
#include "editor/text/TextBox.h"
#include "insert/Insertion.h"

#include <QAction>
#include <QHash>
#include <QMenu>

namespace
{
// The menu in order. An entry without a fragment is a submenu; the entries naming it as their
// parent follow it.
struct JspMenuEntry {
    const char *parent; // nullptr: the JSP menu itself
    const char *name;
    const char *caption;
    // Entries that leave this out get no shortcut.
    QKeyCombination key = QKeyCombination();
};

// A submenu has to stand before its entries: BuildJspMenu goes through the table once and uses the
// parent it looks up without a check. The names are also the keys JspFragmentFor searches by, so
// renaming an entry here alone cuts it off from its fragment and turns it into an empty submenu.
const JspMenuEntry JspMenuEntries[] = {
    {nullptr, "mnuJSPImport", "I&mport Package", Qt::CTRL | Qt::Key_M},
    {nullptr, "mnuJSPprintln", "out.&println()", Qt::CTRL | Qt::Key_P},
    {nullptr, "mnuJSPGet", ".&getAttribute()", Qt::CTRL | Qt::Key_G},
    {nullptr, "mnuJSPSet", ".se&tAttribute()", Qt::CTRL | Qt::Key_T},
    {nullptr, "mnuJSPEncode", "response.&encodeURL()", Qt::CTRL | Qt::Key_E},
    {nullptr, "mnuJSPInclude", "&Include Page"},
    {nullptr, "mnuJSPCookie", "&Cookies"},
    {"mnuJSPCookie", "mnuJSPCookieSet", "&Set Cookie"},
    {"mnuJSPCookie", "mnuJSPCookieRead", "&Read Cookies"},
    {nullptr, "mnuJSPFile", "&File I/O"},
    {"mnuJSPFile", "mnuJSPFileRead", "&Read"},
    {"mnuJSPFile", "mnuJSPFileWrite", "&Write"},
    {"mnuJSPFile", "mnuJSPFileAppend", "&Append"},
    {nullptr, "mnuJSPDatabase", "&Database Access/SQL"},
    {"mnuJSPDatabase", "mnuJSPDatabaseRegistered", "&Registered ODBC"},
    {"mnuJSPDatabase", "mnuJSPDatabaseUnregistered", "&Unregistered ODBC"},
    {"mnuJSPDatabase", "mnuJSPDatabaseFormat", "&Format String for SQL"},
    {nullptr, "mnuJSPBean", "Java&Beans"},
    {"mnuJSPBean", "mnuJSPBeanUse", "&useBean"},
    {"mnuJSPBean", "mnuJSPBeanGet", "&getProperty"},
    {"mnuJSPBean", "mnuJSPBeanSet", "&setProperty"},
};
} // namespace

void BuildJspMenu(QMenu *mnuJSP, Program &program)
{
    // Submenus made so far, by object name, for the entries further down that name them as parent.
    QHash<QString, QMenu *> submenus;
    for (const JspMenuEntry &entry : JspMenuEntries) {
        QMenu *parent = entry.parent ? submenus.value(QLatin1String(entry.parent)) : mnuJSP;
        const QString name = QLatin1String(entry.name);
        const JspFragment *fragment = JspFragmentFor(name);
        // The lookup alone decides between item and submenu; the table carries no mark for it.
        if (!fragment) {
            QMenu *submenu = parent->addMenu(QString::fromUtf8(entry.caption));
            submenu->setObjectName(name);
            // The menu and the action that shows it in its parent are separate objects, so each
            // needs the name to be found by it.
            submenu->menuAction()->setObjectName(name);
            submenus.insert(name, submenu);
            continue;
        }
        auto *item = new QAction(QString::fromUtf8(entry.caption), parent);
        item->setObjectName(name);
        if (entry.key != QKeyCombination())
            item->setShortcut(entry.key);
        // The text box is looked up at each trigger, so the item works on whichever editor is
        // active then. Program is held by reference and the fragment by pointer: both must outlive
        // the menu.
        QObject::connect(item, &QAction::triggered, parent,
                         [&program, fragment] { InsertJspFragment(ActiveTextBox(program), *fragment); });
        parent->addAction(item);
    }
}

void InsertJspFragment(TextBox *box, const JspFragment &fragment)
{
    if (!box)
        return;
    // The start and the selected text are read before the insertion, which replaces the selection
    // and moves the caret behind the new text.
    const int start = box->selStart();
    const JspPlacement placed = PlaceJspFragment(fragment, box->selText());
    InsertAtCaret(box, placed.text);
    // The fragment's caret counts from the start of the placed text. With start 100, caret 12 and
    // selected 5, the caret goes to 112 and the selection runs to 117. The length must come
    // second, because setSelStart empties the selection; with selected 0 just the caret is left.
    box->setSelStart(start + placed.caret);
    if (placed.selected > 0)
        box->setSelLength(placed.selected);
}
